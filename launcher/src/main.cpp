/*
 * Names the main thread, then hands control to the launcher.
 */
#include <pthread.h>

#include "app/run.h"

int main() {
    pthread_setname_np(pthread_self(), "main");
    qm::run();
}
