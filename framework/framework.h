// framework/framework.h: the framework as a whole, for a program's vxInit: every module's start-up and
// every module's collector roots, each in one fixed order.
// A module with globals provides vx_<module>_Init() and, when they hold references, vx_<module>_MarkRoots()
// (gc_enqueue of each reference global, in declaration order), and adds one line to each list in
// framework.cpp.
#pragma once

// Sets every module global of the framework. Runs in vxInit, before the collector first queues the roots.
void vx_framework_Init();
// Queues the framework's reference globals. A program installs it with gc_set_roots (directly, or from
// its own roots function, first, before its own globals) in vxInit.
void vx_framework_MarkRoots();
