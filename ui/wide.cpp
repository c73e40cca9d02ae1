// Nothing is defined here any more: the window turns its UTF-16 texts into UTF-8 with
// utf8FromWide (platform/wide.h), which the tests and the benchmarks share. This file is left
// for the library's source list to drop.
