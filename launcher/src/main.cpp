#include <pthread.h>

#include "app/run.h"

int main() {
    pthread_setname_np(pthread_self(), "main");
#ifdef QM_AUTOMATION
    // Each end-to-end test group points its launcher at a stand-in studio of its own.
    qm::run(qm::AddressOverrides::FromEnvironment);
#else
    qm::run(qm::AddressOverrides::Refused);
#endif
}
