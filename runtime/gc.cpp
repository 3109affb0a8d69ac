// runtime/gc.cpp: the collector: block allocation with its size-class cache, the four lists, queueing and
// marking, the sweep by flipping gc_markbit, and the step that paces marking by allocation.
// Leaves what each object references to its own mark(); destructors release only what an object owns
// outside the collector. Invariant: every managed object is in exactly one list, or in the cache once freed.
#include "runtime/gc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "runtime/debug.h"

int gc_markbit = 1;

gc_object gc_unmarked_list;
gc_object gc_queued_list;
gc_object gc_marked_list;
gc_object gc_free_list;

std::int64_t gc_new_bytes = 0;
std::int64_t gc_alloced_bytes = 0;
std::int64_t gc_marked_bytes = 0;
std::int64_t gc_free_bytes = 0;
std::atomic<std::int64_t> gc_ext_new_bytes{0};

namespace {

// Freed blocks of 8 to 56 bytes, one singly linked list per size / 8. A cached block holds no object any
// more, only the link to the next entry.
struct CachedBlock {
    CachedBlock* next;
};
constexpr int kCacheEntries = 8;
constexpr int kLargestCachedSize = 63;
CachedBlock* gc_cache[kCacheEntries] = {};

gc_roots_fn g_markRoots = nullptr;

// Blocks handed out by gc_object_alloc whose gc_object constructor has not run yet. The constructor takes
// its size from here, so the header is written only by the constructor itself. Entries nest when a new
// object's constructor arguments allocate other objects before it is constructed.
struct PendingBlock {
    void* block;
    int size;
};
constexpr int kMaxPending = 64;
PendingBlock g_pending[kMaxPending];
int g_pendingCount = 0;

int round_up_to_8(int size) { return (size + 7) & ~7; }

bool is_white(const gc_object* o) { return (o->flags & 3) == gc_markbit; }

void unlink(gc_object* o) {
    o->prev->next = o->next;
    o->next->prev = o->prev;
}

void append(gc_object* list, gc_object* o) {
    o->prev = list->prev;
    o->next = list;
    list->prev->next = o;
    list->prev = o;
}

void make_empty(gc_object* list) { list->next = list->prev = list; }

bool is_empty(const gc_object* list) { return list->next == list; }

// Moves every object of `from` to the tail of `to`, leaving `from` empty.
void splice_to_tail(gc_object* from, gc_object* to) {
    if (is_empty(from)) return;
    gc_object* first = from->next;
    gc_object* last = from->prev;
    first->prev = to->prev;
    to->prev->next = first;
    last->next = to;
    to->prev = last;
    make_empty(from);
}

// A block the system refuses is a runtime error, as for strings: the program sees it like any other.
// A zeroed block comes from calloc, which takes large blocks as fresh pages that are zero already and
// left untouched until written.
void* take_system_block(int size, bool zeroed) {
    const std::size_t bytes = static_cast<std::size_t>(size);
    void* block = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!block) dbg_error("Out of memory");
    return block;
}

// Returns a block to the cache or the system allocator. The object in it is already destroyed.
void release_block(void* block, int size) {
    if (size <= kLargestCachedSize) {
        gc_cache[size / 8] = ::new (block) CachedBlock{gc_cache[size / 8]};
    } else {
        std::free(block);
    }
}

void* take_block(int size, bool zeroed) {
    if (size <= kLargestCachedSize && gc_cache[size / 8]) {
        CachedBlock* entry = gc_cache[size / 8];
        gc_cache[size / 8] = entry->next;
        if (zeroed) std::memset(static_cast<void*>(entry), 0, static_cast<std::size_t>(size));
        return entry;
    }
    return take_system_block(size, zeroed);
}

// The deleting destructor of a dead object: runs its destructor and returns its memory.
void gc_object_free(gc_object* o) {
    const int size = o->gc_size();
    o->~gc_object();
    gc_free_bytes -= size;
    release_block(o, size);
}

// Each allocation of n bytes destroys at least n bytes of dead objects, or all of them.
void destroy_dead_objects(int size) {
    std::int64_t target = gc_free_bytes - size;
    if (target < 0) target = 0;
    while (gc_free_bytes > target && !is_empty(&gc_free_list)) {
        gc_object* o = gc_free_list.next;
        unlink(o);
        gc_object_free(o);
    }
}

bool take_pending_size(void* block, int* size) {
    for (int i = g_pendingCount - 1; i >= 0; --i) {
        if (g_pending[i].block != block) continue;
        *size = g_pending[i].size;
        for (int j = i + 1; j < g_pendingCount; ++j) g_pending[j - 1] = g_pending[j];
        --g_pendingCount;
        return true;
    }
    return false;
}

void finish_cycle() {
    gc_mark_queued(std::numeric_limits<std::int64_t>::max());
    // Sweep: whatever is still white was never reached.
    if (!is_empty(&gc_unmarked_list)) {
        gc_free_bytes += gc_alloced_bytes - gc_marked_bytes;
        splice_to_tail(&gc_unmarked_list, &gc_free_list);
    }
    splice_to_tail(&gc_marked_list, &gc_unmarked_list);
    gc_alloced_bytes = gc_marked_bytes;
    gc_marked_bytes = 0;
    // Flipping the bit turns every survivor white again without touching it.
    gc_markbit ^= 1;
    gc_mark();
    gc_new_bytes = 0;
}

// new + (alloced - new) * new / cycle bytes: marking keeps pace with allocation. The product wraps
// (two's complement) instead of overflowing, whatever the counters hold.
std::int64_t incremental_target() {
    const std::uint64_t old = static_cast<std::uint64_t>(gc_alloced_bytes - gc_new_bytes);
    const std::int64_t product = static_cast<std::int64_t>(old * static_cast<std::uint64_t>(gc_new_bytes));
    return gc_new_bytes + product / kGcCycleBytes;
}

void* alloc_object_block(int size, bool zeroed) {
    if (size <= 0 || size > kGcMaxObjectBytes) dbg_error("Managed object too large");
    size = round_up_to_8(size);
    gc_new_bytes += size;
    destroy_dead_objects(size);
    if (g_pendingCount == kMaxPending) dbg_error("Too many managed objects under construction");
    void* block = take_block(size, zeroed);
    g_pending[g_pendingCount++] = {block, size};
    return block;
}

}  // namespace

// The header: linking a fresh block, or recognising a static object.
gc_object::gc_object() {
    int size = 0;
    if (take_pending_size(this, &size)) {
        flags = size | gc_markbit;
        append(&gc_unmarked_list, this);
        gc_alloced_bytes += size;
    } else {
        flags = kGcStaticColour;
        next = prev = this;
    }
}

gc_object::~gc_object() = default;

void gc_object::mark() {}

void* gc_object::operator new(std::size_t size) {
    if (size > static_cast<std::size_t>(kGcMaxObjectBytes)) dbg_error("Managed object too large");
    return gc_object_alloc(static_cast<int>(size));
}

void gc_object::operator delete(void* block) {
    int size = 0;
    if (take_pending_size(block, &size)) {
        release_block(block, size);
        return;
    }
    std::fputs("A managed object was deleted by its owner\n", stderr);
    std::abort();
}

void* gc_object_alloc(int size) { return alloc_object_block(size, false); }

void* gc_object_alloc_zeroed(int size) { return alloc_object_block(size, true); }

void gc_ext_malloced(int bytes) { gc_ext_new_bytes.fetch_add(bytes); }

void gc_enqueue(gc_object* o) {
    if (!o || !is_white(o)) return;
    o->flags ^= 1;
    unlink(o);
    append(&gc_queued_list, o);
}

void gc_mark(gc_object* o) {
    if (!o || !is_white(o)) return;
    o->flags ^= 1;
    gc_marked_bytes += o->gc_size();
    unlink(o);
    append(&gc_marked_list, o);
    o->mark();
}

void gc_mark_queued(std::int64_t limit) {
    while (gc_marked_bytes < limit && !is_empty(&gc_queued_list)) {
        gc_object* o = gc_queued_list.next;
        unlink(o);
        append(&gc_marked_list, o);
        gc_marked_bytes += o->gc_size();
        o->mark();
    }
}

void gc_set_roots(gc_roots_fn markRoots) { g_markRoots = markRoots; }

void gc_mark() {
    if (g_markRoots) g_markRoots();
}

void gc_init1() {
    make_empty(&gc_unmarked_list);
    make_empty(&gc_queued_list);
    make_empty(&gc_marked_list);
    make_empty(&gc_free_list);
}

void gc_init2() { gc_mark(); }

void gc_collect_step(gc_object* hostDelegate) {
    gc_mark(hostDelegate);
    const std::int64_t ext = gc_ext_new_bytes.load();
    if (gc_new_bytes + ext > kGcCycleBytes) {
        gc_ext_new_bytes.fetch_sub(ext);
        finish_cycle();
    } else {
        gc_mark_queued(incremental_target());
    }
}

void gc_destroy_dead_objects() {
    destroy_dead_objects(std::numeric_limits<int>::max());
}

gc_object* gc_find_object(const void* address) {
    const gc_object* lists[] = {&gc_unmarked_list, &gc_queued_list, &gc_marked_list};
    for (const gc_object* list : lists) {
        for (gc_object* o = list->next; o != list; o = o->next) {
            if (static_cast<const void*>(o) == address) return o;
        }
    }
    return nullptr;
}
