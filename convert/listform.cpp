#include "convert/listform.h"

#include "convert/lines_internal.h"
#include "text/cp932.h"
#include "text/utf16.h"
#include "text/utf8.h"

#include <cstring>

namespace {

constexpr std::uint32_t kMark = 0xFEFF;
constexpr unsigned char kCtrlZ = 0x1A;

void listBytesInit(ListBytes* b, ByteSource source) {
    b->source = source;
    b->pos = kCutMax;
    b->len = kCutMax;
}

// Moves the bytes not yet taken (a character cut by the block's end, fewer than kCutMax) to just
// before the block and reads the next block behind them. False at the end of the data and on a
// read failure (*failed set); the bytes kept still wait at pos.
bool readOn(ListBytes* b, bool* failed) {
    const std::size_t kept = b->len - b->pos;
    std::memmove(b->block + kCutMax - kept, b->block + b->pos, kept);
    b->pos = kCutMax - kept;
    b->len = kCutMax;
    const std::size_t got =
        b->source.read(b->source.handle, b->block + kCutMax, kBlockSize, failed);
    if (*failed) {
        return false;
    }
    b->len += got;
    return got > 0;
}

// Reads on until at least n bytes wait or the data ends; false on a read failure.
bool readAtLeast(ListBytes* b, std::size_t n, bool* failed) {
    while (b->len - b->pos < n && readOn(b, failed)) {
    }
    return !*failed;
}

// The code page 932 forms of the characters waiting in b, in form, written into dst; controls
// as cp932FromUtf8 takes them.
Cp932Run writeForms(ListForm form,
                    const ListBytes* b,
                    std::uint32_t controls,
                    unsigned char* dst,
                    std::size_t room) {
    const unsigned char* text = b->block + b->pos;
    const std::size_t n = b->len - b->pos;
    return form == ListForm::Utf8
               ? cp932FromUtf8(text, n, controls, dst, room)
               : cp932FromUtf16(text, n, form == ListForm::Utf16Be, controls, dst, room);
}

// The first pass's state.
struct Scan {
    ListScan result;
    LineCount lines;
    bool marked;
    bool multibyte;
};

// Marks the list refused with problem at the current line; true when that ends the pass (after
// a mark the list is refused whatever follows).
bool refuse(Scan* s, ListProblem problem, std::uint32_t cp) {
    if (s->result.problem == ListProblem::None) {
        s->result.problem = problem;
        s->result.line = s->lines.line;
        s->result.codePoint = cp;
    }
    return s->marked;
}

// Decides the form from the list's first bytes: a UTF-16 or UTF-8 mark is passed over. Without
// one the list is taken for UTF-8 until its bytes say otherwise.
void scanMark(Scan* s, ListBytes* b) {
    const unsigned char* p = b->block + b->pos;
    const std::size_t n = b->len - b->pos;
    s->result.form = ListForm::Utf8;
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        s->result.form = p[0] == 0xFF ? ListForm::Utf16Le : ListForm::Utf16Be;
        s->marked = true;
        b->pos += 2;
    } else if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        s->marked = true;
        b->pos += 3;
    }
}

// True when one of the n bytes at p is beyond ASCII.
bool holdsHighByte(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] >= 0x80) {
            return true;
        }
    }
    return false;
}

// Reads the list after its mark to its end, its first Ctrl-Z or the bytes that decide it. The
// forms are written into scratch and go no further; each run stops at a line end, to count it.
void scanCharacters(Scan* s, ListBytes* b) {
    const ListForm form = s->result.form;
    const std::size_t unit = form == ListForm::Utf8 ? 1 : 2;
    const std::uint32_t controls =
        cp932StopAfter('\n') | cp932StopAfter('\r') | cp932StopAfter(kCtrlZ);
    unsigned char scratch[4096];
    for (;;) {
        const Cp932Run run = writeForms(form, b, controls, scratch, sizeof scratch);
        // Without a mark, a character beyond ASCII makes the list UTF-8 (should it stay so).
        if (!s->multibyte && form == ListForm::Utf8) {
            s->multibyte = holdsHighByte(b->block + b->pos, run.read);
        }
        b->pos += run.read;
        // Only the last character of a run can be a line end, or the CR of a CR LF.
        if (run.read > (run.stop == Cp932Stop::Control ? unit : 0)) {
            s->lines.previous = 0x80;
        }
        switch (run.stop) {
            case Cp932Stop::Room:
                continue;
            case Cp932Stop::Control:
                if (run.codePoint == kCtrlZ) {
                    return;
                }
                countLine(&s->lines, run.codePoint);
                continue;
            case Cp932Stop::NoForm:
                if (refuse(s, ListProblem::NoShiftJisForm, run.codePoint)) {
                    return;
                }
                continue;
            case Cp932Stop::NotUnicode:
                // Without a mark the list is Shift-JIS, whatever follows; after one it is refused.
                if (s->marked) {
                    refuse(s, ListProblem::NotUnicode, 0);
                } else {
                    s->result.form = ListForm::ShiftJis;
                }
                return;
            case Cp932Stop::End:
                break;
        }
        if (!readOn(b, &s->result.failed)) {
            break;
        }
    }
    if (!s->result.failed && b->pos < b->len) {
        // The list ends inside a character: without a mark it is no UTF-8.
        if (!s->marked) {
            s->result.form = ListForm::ShiftJis;
        }
        refuse(s, ListProblem::NotUnicode, 0);
    }
}

std::size_t readUnicode(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    UnicodeReader* r = static_cast<UnicodeReader*>(handle);
    ListBytes* b = &r->bytes;
    std::size_t n = 0;
    // Any room, even one byte, takes data: a reader that asks for one byte is given one.
    if (r->pending >= 0 && cap > 0) {
        dst[n++] = static_cast<unsigned char>(r->pending);
        r->pending = -1;
    }
    if (r->first) {
        // A mark that begins the list is dropped.
        r->first = false;
        if (!readAtLeast(b, 4, failed)) {
            return 0;
        }
        const unsigned char* p = b->block + b->pos;
        const std::size_t waiting = b->len - b->pos;
        std::uint32_t cp = 0;
        const int length = waiting == 0 ? 0
                           : r->form == ListForm::Utf8
                               ? utf8Char(p, waiting, &cp)
                               : utf16Char(p, waiting, r->form == ListForm::Utf16Be, &cp);
        if (length > 0 && cp == kMark) {
            b->pos += static_cast<std::size_t>(length);
        }
    }
    while (n < cap && !r->ended) {
        Cp932Run run;
        if (cap - n >= 2) {
            run = writeForms(r->form, b, cp932StopAfter(kCtrlZ), dst + n, cap - n);
            n += run.written;
        } else {
            // Room for one byte: a two-byte form gives its second byte to the next read.
            unsigned char two[2];
            run = writeForms(r->form, b, cp932StopAfter(kCtrlZ), two, 2);
            if (run.written > 0) {
                dst[n++] = two[0];
            }
            if (run.written > 1) {
                r->pending = two[1];
            }
        }
        b->pos += run.read;
        if (run.stop == Cp932Stop::NoForm || run.stop == Cp932Stop::NotUnicode) {
            *failed = true;
            return 0;
        }
        r->ended = run.stop == Cp932Stop::Control;
        if (run.stop != Cp932Stop::End || r->pending >= 0) {
            continue;
        }
        if (!readOn(b, failed)) {
            if (*failed) {
                return 0;
            }
            r->ended = true;
            if (b->pos < b->len) {
                *failed = true;  // the data ends inside a character
                return 0;
            }
        }
    }
    return n;
}

}  // namespace

ListScan scanListForm(ByteSource source) {
    Scan s = {};
    s.lines = LineCount{1, 0};
    ListBytes bytes;
    listBytesInit(&bytes, source);
    if (!readAtLeast(&bytes, 3, &s.result.failed)) {
        return s.result;
    }
    scanMark(&s, &bytes);
    scanCharacters(&s, &bytes);
    if (s.result.failed) {
        return s.result;
    }
    // Without a mark, a list that is ASCII alone reads the same either way, and is Shift-JIS.
    if (s.result.form == ListForm::Utf8 && !s.marked && !s.multibyte) {
        s.result.form = ListForm::ShiftJis;
    }
    if (s.result.form == ListForm::ShiftJis) {
        s.result.problem = ListProblem::None;
        s.result.line = 0;
        s.result.codePoint = 0;
    }
    return s.result;
}

ByteSource shiftJisFromUnicode(UnicodeReader* reader, ByteSource source, ListForm form) {
    listBytesInit(&reader->bytes, source);
    reader->form = form;
    reader->first = true;
    reader->ended = false;
    reader->pending = -1;
    return ByteSource{readUnicode, reader};
}
