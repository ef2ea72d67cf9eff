// A rewrite keeps the song the user's file: owner, group, mode, ACL, extended
// attributes and hard links, whoever runs the build. Runs the build driver
// as users made for the test, so it needs root; Linux only.
#include <acl/libacl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "assembler_test.h"
#include "files.h"

namespace fs = std::filesystem;

namespace {

// Runs `command` and waits for it; its exit code, or 128 + signal.
int RunCommand(const std::vector<std::string>& command) {
    return RunProgram(command.front(), {command.begin() + 1, command.end()}, ".").exitCode;
}

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// A system user of the tests, made on first use and kept for later runs.
Account TestUser(const std::string& name) {
    if (getpwnam(name.c_str()) == nullptr)
        RunCommand({"useradd", "--system", "--user-group", "--no-create-home", "--shell", "/usr/sbin/nologin", name});
    const passwd* user = getpwnam(name.c_str());
    return user == nullptr ? Account{} : Account{user->pw_uid, user->pw_gid};
}

gid_t TestGroup(const std::string& name) {
    if (getgrnam(name.c_str()) == nullptr) RunCommand({"groupadd", "--system", name});
    const group* found = getgrnam(name.c_str());
    return found == nullptr ? 0 : found->gr_gid;
}

// Everything that makes a file the user's file, as one comparable record.
struct Identity {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
    nlink_t links;
    std::string acl;
    std::map<std::string, std::string> attributes;
    bool operator==(const Identity&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Identity& id) {
    out << "uid " << id.uid << " gid " << id.gid << " mode " << std::oct << id.mode << std::dec << " inode " << id.inode
        << " links " << id.links << " acl [" << id.acl << "] xattrs";
    for (const auto& [name, value] : id.attributes) out << " " << name << "=" << value;
    return out;
}

std::string AclText(const std::string& path) {
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return "none";
    char* text = acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> found;
    std::string names(65536, '\0');
    const ssize_t size = listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        std::string value(65536, '\0');
        const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
        found[name] = got < 0 ? "?" : value.substr(0, static_cast<std::size_t>(got));
    }
    return found;
}

Identity IdentityOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode, info.st_ino, info.st_nlink, AclText(path), Attributes(path)};
}

class FileIdentityTest;

struct IdentityCase {
    const char* name;
    // Gives the song in the shared folder the owner, rights and links the case needs.
    void (*layOut)(FileIdentityTest& test, const std::string& song);
    // Who runs the build: "root", "owner" or "other".
    const char* runner;
};

class FileIdentityTest : public AssemblerTest, public ::testing::WithParamInterface<IdentityCase> {
public:
    void SetUp() override {
        AssemblerTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "making users and files of other owners needs root";
        owner_ = TestUser("zelq-test-owner");
        other_ = TestUser("zelq-test-other");
        team_ = TestGroup("zelq-test-team");
        if (owner_.uid == 0 || other_.uid == 0 || team_ == 0) GTEST_SKIP() << "the test users cannot be made";
        // A shared folder everyone may write, as a team's song folder is.
        folder_ = PathOf("songs");
        fs::create_directory(folder_);
        fs::permissions(folder_, fs::perms::all);
        fs::permissions(records_, fs::perms::all);
        fs::permissions(Dir(), fs::perms::all);
        // The build driver and the stand-in beside it, where the other users
        // can reach them: the checkout may lie in a home only its owner may
        // enter.
        programs_ = PathOf("programs");
        fs::create_directory(programs_);
        for (const std::string& name : {std::string("compile_driver"), AssemblerName()})
            fs::copy_file(TestProgramFolder() + name, JoinPath(programs_, name));
        fs::permissions(programs_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    }

    // Runs the build driver on `song` as `runner`.
    int Build(const std::string& runner, const std::string& song) {
        const std::string driver = JoinPath(programs_, "compile_driver");
        if (runner == std::string("root")) return RunCommand({driver, song});
        const Account who = runner == std::string("owner") ? owner_ : other_;
        return RunCommand({"setpriv", "--reuid=" + std::to_string(who.uid), "--regid=" + std::to_string(who.gid),
                           "--clear-groups", "--", driver, song});
    }

    static void Own(const std::string& path, Account who, gid_t group, mode_t mode) {
        ASSERT_EQ(chown(path.c_str(), who.uid, group), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    // Gives `path` an ACL entry for the other user and a user attribute.
    void AddAclAndAttribute(const std::string& path) {
        acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
        ASSERT_NE(acl, nullptr);
        const std::string text = "u::rw-,g::r--,o::---,u:" + std::to_string(other_.uid) + ":rw-,m::rw-";
        acl_t wanted = acl_from_text(text.c_str());
        ASSERT_NE(wanted, nullptr);
        const bool aclSet = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, wanted) == 0;
        acl_free(wanted);
        acl_free(acl);
        if (!aclSet) GTEST_SKIP() << "this file system keeps no ACLs";
        if (setxattr(path.c_str(), "user.comment", "x", 1, 0) != 0)
            GTEST_SKIP() << "this file system keeps no user attributes";
    }

    Account owner_, other_;
    gid_t team_ = 0;
    std::string folder_, programs_;
};

TEST_P(FileIdentityTest, RewriteKeepsTheFile) {
    const std::string song = JoinPath(folder_, "team.asm");
    WriteBytes(song, "nop\n");
    GetParam().layOut(*this, song);
    if (IsSkipped()) return;
    const Identity before = IdentityOf(song);
    const auto entries = FolderEntries(folder_);
    EXPECT_EQ(Build(GetParam().runner, song), 0);
    EXPECT_EQ(ReadBytes(song), "org #d500\r\nnop\r\n");
    Identity after = IdentityOf(song);
    // A rename gives the file a new inode; only in-place rewrites keep it,
    // and those are asserted by the link cases.
    if (before.links == 1 && std::string(GetParam().runner) != "other") after.inode = before.inode;
    EXPECT_EQ(after, before);
    EXPECT_EQ(FolderEntries(folder_), entries);
    for (const auto& name : entries) EXPECT_EQ(ReadBytes(JoinPath(folder_, name)), "org #d500\r\nnop\r\n") << name;
}

INSTANTIATE_TEST_SUITE_P(Owners, FileIdentityTest,
                         ::testing::Values(
                             // The group bits of the mode are the ACL's mask: a new file given the
                             // mode alone would widen the group's rights.
                             IdentityCase{"AclAndAttributeByOwner",
                                          [](FileIdentityTest& test, const std::string& song) {
                                              test.Own(song, test.owner_, test.owner_.gid, 0640);
                                              test.AddAclAndAttribute(song);
                                          },
                                          "owner"},
                             IdentityCase{"AclAndAttributeByRoot",
                                          [](FileIdentityTest& test, const std::string& song) {
                                              test.Own(song, test.owner_, test.team_, 0640);
                                              test.AddAclAndAttribute(song);
                                          },
                                          "root"},
                             IdentityCase{"HardLink",
                                          [](FileIdentityTest& test, const std::string& song) {
                                              test.Own(song, test.owner_, test.owner_.gid, 0644);
                                              fs::create_hard_link(song, JoinPath(test.folder_, "link.asm"));
                                          },
                                          "owner"},
                             IdentityCase{"AnotherOwnersFile",
                                          [](FileIdentityTest& test, const std::string& song) {
                                              test.Own(song, test.owner_, test.owner_.gid, 0666);
                                          },
                                          "other"},
                             IdentityCase{"GroupTheUserIsNotIn",
                                          [](FileIdentityTest& test, const std::string& song) {
                                              test.Own(song, test.other_, test.team_, 0664);
                                          },
                                          "other"},
                             IdentityCase{"AclAndAttributeOfAnotherOwner",
                                          [](FileIdentityTest& test, const std::string& song) {
                                              test.Own(song, test.owner_, test.owner_.gid, 0640);
                                              test.AddAclAndAttribute(song);
                                          },
                                          "other"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
