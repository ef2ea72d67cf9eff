// The rules both windows build by: a drop's items in order, the first
// failure ends the drop, nothing while the error box is up, and a name that
// is no exact name never reaches the build.
#include "build_items.h"

#include <gtest/gtest.h>

#include "assembler_test.h"
#include "exceptions.h"
#include "files.h"
#include "messages.h"

namespace {

class RecordedStatus : public StatusText {
public:
    void SetStatusText(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

class BuildItemsTest : public AssemblerTest {
protected:
    // Builds `names` as one drop; the indices the drop asked for are kept.
    void Drop(const std::vector<ExactName>& names) {
        BuildDroppedItems(
            static_cast<int>(names.size()),
            [&](int i) {
                fetched.push_back(i);
                return names[static_cast<std::size_t>(i)];
            },
            errorBox, StandInAssembler(), status);
    }
    std::vector<std::string> Sources(std::size_t expected) {
        std::vector<std::string> sources;
        for (const auto& record : Records(expected)) sources.push_back(record["arg1"]);
        return sources;
    }

    ErrorBoxGate errorBox;
    RecordedStatus status;
    std::vector<int> fetched;
};

TEST_F(BuildItemsTest, ItemsAreBuiltInOrder) {
    const std::string a = PathOf("a.asm"), b = PathOf("b"), c = PathOf("c.txt");
    for (const auto& path : {a, b, c}) WriteBytes(path, "nop\n");
    Drop({{a}, {b}, {c}});
    EXPECT_EQ(status.shown, (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(Sources(3), (std::vector<std::string>{a, b, c}));
    for (const auto& path : {a, b, c}) EXPECT_EQ(ReadBytes(path), "org #d500\r\nnop\r\n");
}

TEST_F(BuildItemsTest, FirstFailureEndsTheDrop) {
    const std::string a = PathOf("a.asm"), missing = PathOf("missing.asm"), c = PathOf("c.asm");
    WriteBytes(a, "nop\n");
    WriteBytes(c, "nop\n");
    try {
        Drop({{a}, {missing}, {c}});
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), messages::WithPath(messages::kFileOpenError, missing));
        EXPECT_EQ(error.Kind(), MessageKind::FileOpen);
        EXPECT_EQ(error.Subject(), missing);
    }
    EXPECT_EQ(fetched, (std::vector<int>{0, 1}));
    EXPECT_EQ(status.shown, (std::vector<std::string>{a, missing}));
    EXPECT_EQ(ReadBytes(c), "nop\n");
    EXPECT_EQ(Sources(1), std::vector<std::string>{a});
}

TEST_F(BuildItemsTest, NothingWhileTheErrorBoxIsUp) {
    const std::string a = PathOf("a.asm");
    WriteBytes(a, "nop\n");
    {
        const ErrorBoxGate::Shown box(errorBox);
        Drop({{a}});
        EXPECT_TRUE(fetched.empty());
        EXPECT_TRUE(status.shown.empty());
        EXPECT_EQ(ReadBytes(a), "nop\n");
        EXPECT_TRUE(NothingStarted());
    }
    // Once the box is answered, drops are built again.
    Drop({{a}});
    EXPECT_EQ(fetched, std::vector<int>{0});
    EXPECT_EQ(ReadBytes(a), "org #d500\r\nnop\r\n");
}

TEST_F(BuildItemsTest, NameThatIsNoNameIsShownAndRefused) {
    // The look-alike names a file that exists: it must not be the one built.
    const std::string lookAlike = PathOf("cafe.asm");
    WriteBytes(lookAlike, "nop\n");
    EXPECT_THROW(BuildNamed({lookAlike, false}, StandInAssembler(), status), EFOpenError);
    EXPECT_EQ(status.shown, std::vector<std::string>{lookAlike});
    EXPECT_EQ(ReadBytes(lookAlike), "nop\n");
    EXPECT_TRUE(NothingStarted());
}

TEST_F(BuildItemsTest, AssemblerIsTheOneHandedIn) {
    const std::string a = PathOf("a.asm");
    WriteBytes(a, "nop\n");
    const std::string elsewhere = PathOf("no-assembler-here");
    try {
        BuildNamed({a}, elsewhere, status);
        ADD_FAILURE() << "no error";
    } catch (const EExecError& error) {
        EXPECT_EQ(error.Message(), messages::WithPath(messages::kExecError, elsewhere));
    }
#ifdef _WIN32
    // The Windows program rewrites the song, then starts what lies beside it.
    EXPECT_EQ(ReadBytes(a), "org #d500\r\nnop\r\n");
#else
    // A start that cannot succeed is seen before the song is touched.
    EXPECT_EQ(ReadBytes(a), "nop\n");
#endif
}

}  // namespace
