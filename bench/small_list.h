// The small track list the many-file benchmarks convert: about 1 KB, a header and twelve padded
// tracks with a note each, as one disc's list looks. Shared by bench_many and the drop benchmark
// so that both time the same files.
#pragma once

#include <cstdio>
#include <string>

inline std::string smallTrackList(int n) {
    char header[64];
    std::snprintf(header, sizeof header, "[Album %d/Artist]\r\n", n);
    std::string list = header;
    for (int track = 1; track <= 12; ++track) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "%d Track title number %-27d 3:%02d vocal\x81\x46Singer %d\r\n", track, track,
                      track, n);
        list += line;
    }
    return list;
}
