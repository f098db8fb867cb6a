// The runner's largest static storage, shared: child mode's batch and the
// program search's path are never in use at once. The one search of child
// mode runs before the batch is filled; its path, at the batch's end, is
// copied to the batch's start and the lines then go over it.
#ifndef VXM_RUN_STORAGE_H
#define VXM_RUN_STORAGE_H

#include <stddef.h>

#include "platform.h"
#include "vxm.h"

// A path under construction, never longer than path_buffer_size - 1.
struct path_builder {
    char text[path_buffer_size];
    u16 len;
    bool overflow;
};

union run_storage {
    child_batch batch;
    struct {
        u8 below[sizeof(child_batch) - sizeof(path_builder)];
        path_builder found;
    } search;
};

// The copy of the path into the batch goes forward from above its end.
static_assert(offsetof(run_storage, search.found) >=
                  offsetof(child_batch, text) + path_buffer_size,
              "the search's path lies above the batch's copy of it");

// Written before it is read, by the search or by child mode.
extern run_storage run_store;

#endif
