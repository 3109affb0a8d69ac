// runtime/gc.h: managed objects and the incremental collector: the object header, allocation, the
// write barrier, marking, the roots hook and the collector's step. Arrays live in runtime/array.h,
// Object in runtime/object.h; strings are reference-counted and never seen by the collector.
// Invariants: every store of a managed reference goes through gc_assign; the step runs only between
// the host's calls into the program, when no local variable holds a reference.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The header every managed object starts with. Allocate managed objects with `new` (the class's own
// operator new takes the block from the collector) and never `delete` them. An object the collector did
// not allocate (the list sentinels, the static empty arrays, anything static or on the stack) gets colour
// 3 and no list, so the collector never queues, sweeps or frees it.
// A derived class must keep gc_object as its first (non-virtual) base so the object starts at its block.
class gc_object {
public:
    gc_object();
    virtual ~gc_object();
    // Marks the references this object holds: gc_enqueue of each reference field, in field order.
    virtual void mark();

    static void* operator new(std::size_t size);
    // Reached only when a constructor throws; managed objects are reclaimed by the collector alone.
    static void operator delete(void* block);

    gc_object(const gc_object&) = delete;
    gc_object& operator=(const gc_object&) = delete;

    int gc_size() const { return flags & ~7; }
    int gc_colour() const { return flags & 3; }

    gc_object* next;  // next in the list holding this object (next cache entry once destroyed)
    gc_object* prev;
    int flags;  // allocated size (a multiple of 8) in bits 3..31, colour in bits 0..1
};

// Colour 3 is never white: the static empty arrays and the list sentinels carry it.
constexpr int kGcStaticColour = 3;
// A cycle is finished, swept and restarted once this many bytes were allocated since the last one.
constexpr std::int64_t kGcCycleBytes = 8388608;
// Largest managed object: its size has to fit in bits 3..31 of `flags`.
constexpr std::int64_t kGcMaxObjectBytes = 0x7ffffff8;

// White means "not reached in the current cycle"; an object is white when its colour equals this.
extern int gc_markbit;

// Sentinels of the four circular lists.
extern gc_object gc_unmarked_list;  // white, not reached yet (every new object starts here)
extern gc_object gc_queued_list;    // reached, mark() still to run
extern gc_object gc_marked_list;    // reached, mark() done
extern gc_object gc_free_list;      // dead, destroyed by later allocations

// Byte counters. They are 64-bit so that no sum of sizes can overflow.
extern std::int64_t gc_new_bytes;      // allocated in the current cycle
extern std::int64_t gc_alloced_bytes;  // objects in the unmarked, queued and marked lists
extern std::int64_t gc_marked_bytes;   // objects in the marked list
extern std::int64_t gc_free_bytes;     // objects in the free list
extern std::atomic<std::int64_t> gc_ext_new_bytes;  // memory taken outside the collector for the program

// Takes a block of at least `size` bytes for a managed object; the caller constructs a gc_object-derived
// object in place at the block's start, and that constructor links it into the unmarked list.
// A block the system refuses is a runtime error ("Out of memory"), never a null result.
void* gc_object_alloc(int size);
// The same with every byte of the block zero. Large blocks come straight from the system as fresh pages,
// which cost neither resident memory nor time until they are written.
void* gc_object_alloc_zeroed(int size);
// Reports memory allocated outside the collector on the program's behalf (decoded images, sounds).
// Safe to call from any thread.
void gc_ext_malloced(int bytes);

// Queues a white object to have its mark() run later. Null and non-white objects are left alone.
void gc_enqueue(gc_object* object);
// Marks a white object at once, running its mark() now.
void gc_mark(gc_object* object);
// Marks queued objects, first in first out, until gc_marked_bytes reaches `limit` or the queue is empty.
void gc_mark_queued(std::int64_t limit);

// The program's roots: a function that gc_enqueue's every global reference in the program's fixed order.
// The program installs it once at start-up (before gc_init2); the runtime knows no globals of its own.
using gc_roots_fn = void (*)();
void gc_set_roots(gc_roots_fn markRoots);
// Queues every root through the installed hook (nothing when none is installed).
void gc_mark();

// Start-up: gc_init1 makes the four lists empty; gc_init2 queues the roots.
void gc_init1();
void gc_init2();

// The collector's step, run by the host after every call it passes to its delegate. `hostDelegate` is the
// one reference the host holds outside the program's globals; it is marked first, every step.
void gc_collect_step(gc_object* hostDelegate);
// Destroys every object found dead so far, which allocations otherwise destroy a few at a time: for
// measurements that must count live memory only.
void gc_destroy_dead_objects();

// The live managed object (unmarked, queued or marked) that starts at `address`, or null. Only compares
// addresses, so any value is safe to ask about.
gc_object* gc_find_object(const void* address);

// The write barrier.
// Stores `value` into `dst` after queueing it, so an object stored into an already marked object is not lost.
template <class T, class U>
inline T* gc_assign(T*& dst, U* value) {
    gc_enqueue(value);
    dst = value;
    return dst;
}
template <class T>
inline T* gc_assign(T*& dst, std::nullptr_t) {
    dst = nullptr;
    return dst;
}
