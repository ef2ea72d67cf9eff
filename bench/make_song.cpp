// Benchmark program: writes a deterministic Z80 assembler source of exactly
// the size asked for, with LF or CR LF line ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A fixed pseudo-random sequence, so that every run writes the same bytes.
class Sequence {
public:
    // Steps a linear congruential generator, wrapping modulo 2^64, and reduces its upper 31 bits
    // to 0..below-1; the low bits of such a generator repeat after short periods. below must not
    // be 0.
    unsigned Next(unsigned below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>((state_ >> 33) % below);
    }

private:
    std::uint64_t state_ = 0x5A3C0DE;
};

constexpr const char* kRegisters[] = {"a", "b", "c", "d", "e", "h", "l"};
constexpr const char* kPairs[] = {"bc", "de", "hl", "sp"};
// Each entry ends so that a register can follow directly: "add a," and "b" give add a,b.
constexpr const char* kAlu[] = {"add a,", "adc a,", "sub ", "and ", "xor ", "or ", "cp "};
constexpr const char* kComments[] = {"next row", "wait for vbl", "volume", "pattern loop", "note off", "envelope"};

// N comes from the array itself, so a table can grow without a count to update.
template <std::size_t N>
const char* Pick(Sequence& random, const char* const (&choices)[N]) {
    return choices[random.Next(N)];
}

// One line without its end; the mix averages about 25 bytes a line. The
// draws come first, in order: argument order would differ between compilers.
std::string Line(Sequence& random, unsigned number) {
    const unsigned kind = random.Next(16);
    // Each line takes 11 draws whatever its kind, so adding, removing or moving one shifts the
    // sequence for all that follows.
    const unsigned n1 = random.Next(256), n2 = random.Next(256), n3 = random.Next(256), n4 = random.Next(256);
    const unsigned word = random.Next(0x10000);
    const char* reg1 = Pick(random, kRegisters);
    const char* reg2 = Pick(random, kRegisters);
    const char* pair = Pick(random, kPairs);
    const char* alu = Pick(random, kAlu);
    const char* comment = Pick(random, kComments);
    char text[96];
    switch (kind) {
        case 0:
            std::snprintf(text, sizeof text, "track_%u:", number);
            break;
        case 1:
            std::snprintf(text, sizeof text, "; %s", comment);
            break;
        // Two of the 16 kinds give data lines; the XORs of two bytes stay within 0..255.
        case 2:
        case 3:
            std::snprintf(text, sizeof text, "        db %u,%u,%u,%u,%u,%u", n1, n2, n3, n4, n2 ^ n3, n1 ^ n4);
            break;
        case 4:
            // Keeps the displacement in 0..127, the non-negative half of a signed byte.
            std::snprintf(text, sizeof text, "        ld a,(ix+%u)", n1 % 128);
            break;
        case 5:
            std::snprintf(text, sizeof text, "        ld %s,#%04x ; %s", pair, word, comment);
            break;
        case 6:
            std::snprintf(text, sizeof text, "        ld (iy+%u),%s ; %s", n1 % 128, reg1, comment);
            break;
        case 7:
            // Picks a target from 0 to number, so the subtraction does not wrap: number 9 and word
            // 25 give 9 - 25 % 10 = 4.
            std::snprintf(text, sizeof text, "        jr nz,track_%u", number - word % (number + 1));
            break;
        case 8:
            std::snprintf(text, sizeof text, "        %s%s ; %s", alu, reg1, comment);
            break;
        case 9:
            std::snprintf(text, sizeof text, "        call #%04x ; %s", word, comment);
            break;
        case 10:
            std::snprintf(text, sizeof text, "        out (c),%s ; %s", reg1, comment);
            break;
        case 11:
            std::snprintf(text, sizeof text, "        djnz track_%u", number);
            break;
        case 12:
            std::snprintf(text, sizeof text, "        push %s ; %s", pair, comment);
            break;
        case 13:
            std::snprintf(text, sizeof text, "        ld %s,%s ; %s", reg1, reg2, comment);
            break;
        case 14:
            std::snprintf(text, sizeof text, "        ret");
            break;
        default:
            text[0] = '\0';  // a blank line
            break;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const bool crlf = argc == 4 && std::strcmp(argv[3], "crlf") == 0;
    if ((argc != 3 && argc != 4) || (argc == 4 && !crlf && std::strcmp(argv[3], "lf") != 0)) {
        std::fprintf(stderr, "usage: make_song FILE BYTES [lf|crlf]\n");
        return 2;
    }
    const std::uint64_t size = std::strtoull(argv[2], nullptr, 10);
    // Binary mode, since text mode on Windows would turn each LF into CR LF and the size would be
    // off.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    Sequence random;
    std::string block;
    std::uint64_t written = 0;
    // Runs on across blocks, so labels do not start again at track_0 with each one.
    unsigned number = 0;
    while (written < size) {
        block.clear();
        // Fills at least 65536 bytes, passing that by less than one line, so that fwrite gets
        // large pieces.
        while (block.size() < (1u << 16)) {
            block += Line(random, number++);
            block += crlf ? "\r\n" : "\n";
        }
        // The last line is cut where the size ends, as an unfinished edit is.
        const std::uint64_t left = size - written;
        // With 100000 bytes wanted and a first block of 65540, the second turn has 34460 left and
        // writes just those. In CR LF mode the cut can fall between the two.
        const std::size_t part = left < block.size() ? static_cast<std::size_t>(left) : block.size();
        if (std::fwrite(block.data(), 1, part, out) != part) {
            std::perror(argv[1]);
            return 1;
        }
        written += part;
    }
    // fclose writes out what stdio still buffers, so a full disk may show only here.
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
