// Files the player names are read whole only when they are small regular files, and the
// console never receives a raw control byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/text_file.h"
#include "support/temp_folder.h"

namespace {

TEST(TextFile, OnlySmallRegularFilesAreRead) {
    test_support::TempFolder temp;
    const auto small = temp.path() / "small.txt";
    std::ofstream(small) << "wait 1\n";
    const auto big = temp.path() / "big.txt";
    // One byte over the limit of 2048 used below, so a check that is off by one would let it
    // through.
    std::ofstream(big) << std::string(2049, 'x');
    const auto fifo = temp.path() / "fifo";
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that simply
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::filesystem::path file;
        const char* error;  // nullptr: read
    };
    // Besides a missing file there is a folder, an endless device and a pipe. None of these can be
    // judged by size, so the kind of file has to be checked too.
    const Case cases[] = {
        {small, nullptr},
        {temp.path() / "absent.txt", "does not exist"},
        {temp.path(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},  // no writer: refused at once, never waited on
        {big, "is larger than 2048 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        auto text = engine::read_text_file(c.file, 2048);
        if (!c.error) {
            ASSERT_TRUE(text.ok()) << text.error();
            EXPECT_EQ(text.value(), "wait 1\n");
        } else {
            ASSERT_FALSE(text.ok());
            // Compares the whole text, so the error must carry neither the path nor other extra
            // words.
            EXPECT_EQ(text.error(), c.error);
        }
    }
    // The shift by 20 multiplies by 1,048,576, so 64 becomes exactly 64 MiB and prints without a
    // fraction.
    EXPECT_EQ(engine::byte_size_text(64u << 20), "64 MiB");
}

TEST(ConsoleText, ControlBytesAreShownEscapedAndTheRestAsItIs) {
    using namespace std::string_literals;
    EXPECT_EQ(engine::console_text("tile 1-2-16 built"), "tile 1-2-16 built");
    // The s suffix makes a string of three bytes. A plain literal would be cut at the NUL before
    // the function saw it.
    EXPECT_EQ(engine::console_text("a\0b"s), "a\\x00b") << "a NUL no longer ends the line";
    // The newline is escaped as well, so one text can't spread over several console lines. The
    // printable rest of the escape sequence stays as it is.
    EXPECT_EQ(engine::console_text("\x1b[2Jline\n"), "\\x1b[2Jline\\x0a");
    EXPECT_EQ(engine::console_text("caf\xc3\xa9"), "caf\xc3\xa9") << "UTF-8 passes";
}

}  // namespace
