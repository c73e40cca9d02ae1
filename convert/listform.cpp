#include "convert/listform.h"

#include "convert/lines_internal.h"
#include "text/cp932.h"

namespace {

constexpr std::uint32_t kMark = 0xFEFF;
constexpr unsigned char kCtrlZ = 0x1A;

void formDecoderInit(FormDecoder* d, ListForm form) {
    *d = FormDecoder{};
    d->form = form;
    d->firstByte = -1;
}

// True when byte b is an ASCII byte between UTF-8 characters: a character alone, and its own
// code page 932 form. The scan and the source pass such bytes straight on.
inline bool isAsciiBetweenUtf8(const FormDecoder& d, unsigned char b) {
    return b < 0x80 && d.form == ListForm::Utf8 && d.utf8.need == 0;
}

// Feeds byte b: 1 when it completes a character (in *cp), 0 when more bytes are needed, -1 when
// the bytes are no character (the decoder is then ready for a new one).
inline int formStep(FormDecoder* d, unsigned char b, std::uint32_t* cp) {
    if (d->form == ListForm::Utf8) {
        if (isAsciiBetweenUtf8(*d, b)) {
            *cp = b;
            return 1;
        }
        const int step = utf8Step(&d->utf8, b);
        *cp = d->utf8.codePoint;
        return step;
    }
    if (d->firstByte < 0) {
        d->firstByte = b;
        return 0;
    }
    const unsigned first = static_cast<unsigned>(d->firstByte);
    d->firstByte = -1;
    const unsigned unit =
        d->form == ListForm::Utf16Le ? (unsigned{b} << 8 | first) : (first << 8 | unsigned{b});
    const int step = utf16Step(&d->utf16, static_cast<std::uint16_t>(unit));
    *cp = d->utf16.codePoint;
    return step;
}

// True when the bytes fed so far end inside a character.
bool insideCharacter(const FormDecoder& d) {
    return d.utf8.need != 0 || d.firstByte >= 0 || d.utf16.high;
}

// The first pass's state: until a mark or its absence is seen, a list is taken for UTF-8
// without one; FF FE and FE FF begin no UTF-8 character, so their first byte waits for the
// second.
struct Scan {
    ListScan result;
    FormDecoder decoder;
    LineCount lines;
    std::size_t at;  // bytes seen
    int markLead;    // a first byte FF or FE, or -1
    bool marked;
    bool first;  // no character seen yet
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

// Takes byte b; false when the answer is known and nothing more need be read.
bool scanByte(Scan* s, unsigned char b) {
    const std::size_t at = s->at++;
    if (at == 0 && (b == 0xFF || b == 0xFE)) {
        s->markLead = b;
        return true;
    }
    if (at == 1 && s->markLead >= 0) {
        const bool le = s->markLead == 0xFF && b == 0xFE;
        const bool be = s->markLead == 0xFE && b == 0xFF;
        if (!le && !be) {
            s->result.form = ListForm::ShiftJis;  // not UTF-8 from its first byte
            return false;
        }
        formDecoderInit(&s->decoder, le ? ListForm::Utf16Le : ListForm::Utf16Be);
        s->result.form = s->decoder.form;
        s->marked = true;
        s->first = false;
        return true;
    }
    std::uint32_t cp = 0;
    const int step = formStep(&s->decoder, b, &cp);
    if (step == 0) {
        return true;
    }
    if (step < 0) {
        // Without a mark the list is Shift-JIS, whatever follows; after one it is refused.
        if (s->marked) {
            refuse(s, ListProblem::NotUnicode, 0);
        } else {
            s->result.form = ListForm::ShiftJis;
        }
        return false;
    }
    const bool first = s->first;
    s->first = false;
    if (first && cp == kMark) {
        s->marked = true;
        return true;
    }
    if (cp == kCtrlZ) {
        return false;
    }
    // Every ASCII character is its own code page 932 form.
    if (cp >= 0x80) {
        s->multibyte = true;
        if (cp932Form(cp) < 0 && refuse(s, ListProblem::NoShiftJisForm, cp)) {
            return false;
        }
    }
    countLine(&s->lines, cp);
    return true;
}

std::size_t readUnicode(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    UnicodeReader* r = static_cast<UnicodeReader*>(handle);
    std::size_t n = 0;
    // Any room, even one byte, takes data: a reader that asks for one byte is given one.
    if (r->pending >= 0 && cap > 0) {
        dst[n++] = static_cast<unsigned char>(r->pending);
        r->pending = -1;
    }
    while (n < cap && !r->ended) {
        if (r->pos == r->len) {
            r->pos = 0;
            r->len = r->source.read(r->source.handle, r->block, kBlockSize, failed);
            if (*failed) {
                return 0;
            }
            if (r->len == 0) {
                r->ended = true;
                if (insideCharacter(r->decoder)) {
                    *failed = true;  // the data ends inside a character
                    return 0;
                }
                break;
            }
        }
        const unsigned char b = r->block[r->pos++];
        if (isAsciiBetweenUtf8(r->decoder, b)) {
            r->first = false;
            dst[n++] = b;
            r->ended = b == kCtrlZ;
            continue;
        }
        std::uint32_t cp = 0;
        const int step = formStep(&r->decoder, b, &cp);
        if (step == 0) {
            continue;
        }
        const bool first = r->first;
        r->first = false;
        if (step < 0) {
            *failed = true;
            return 0;
        }
        if (first && cp == kMark) {
            continue;
        }
        // Every ASCII character is its own code page 932 form.
        const int form = cp < 0x80 ? static_cast<int>(cp) : cp932Form(cp);
        if (form < 0) {
            *failed = true;
            return 0;
        }
        if (form > 0xFF) {
            dst[n++] = static_cast<unsigned char>(form >> 8);
            if (n == cap) {
                r->pending = form & 0xFF;
                break;
            }
        }
        dst[n++] = static_cast<unsigned char>(form);
        r->ended = cp == kCtrlZ;
    }
    return n;
}

}  // namespace

ListScan scanListForm(ByteSource source) {
    Scan s = {};
    s.result.form = ListForm::Utf8;
    formDecoderInit(&s.decoder, ListForm::Utf8);
    s.lines = LineCount{1, 0};
    s.markLead = -1;
    s.first = true;
    bool reading = true;
    unsigned char block[kBlockSize];
    while (reading) {
        const std::size_t len = source.read(source.handle, block, kBlockSize, &s.result.failed);
        if (s.result.failed) {
            return s.result;
        }
        if (len == 0) {
            // A first byte FF or FE alone begins no UTF-8 character; a list that ends inside a
            // character is not well-formed.
            if (s.at == 1 && s.markLead >= 0) {
                s.result.form = ListForm::ShiftJis;
            } else if (insideCharacter(s.decoder)) {
                if (!s.marked) {
                    s.result.form = ListForm::ShiftJis;
                }
                refuse(&s, ListProblem::NotUnicode, 0);
            }
            break;
        }
        for (std::size_t i = 0; i < len && reading; ++i) {
            const unsigned char b = block[i];
            // Past a mark's place, such a byte is no mark: only Ctrl-Z and the line ends matter.
            if (s.at >= 2 && isAsciiBetweenUtf8(s.decoder, b)) {
                ++s.at;
                s.first = false;
                reading = b != kCtrlZ;
                countLine(&s.lines, b);
                continue;
            }
            reading = scanByte(&s, b);
        }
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
    reader->source = source;
    formDecoderInit(&reader->decoder, form);
    reader->pos = 0;
    reader->len = 0;
    reader->first = true;
    reader->ended = false;
    reader->pending = -1;
    return ByteSource{readUnicode, reader};
}
