#include <pthread.h>

#include "lib/run.h"
#include "lib/sync_commands.h"
#include "sync/sync_task.h"

int main() {
    pthread_setname_np(pthread_self(), "main");
    qm::install_sync_commands(qm::sync::commands());
    qm::run();
}
