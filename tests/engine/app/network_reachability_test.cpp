/*
 * Builds small folders in the layout of /sys/class/net and checks how ProbeSystemReachability
 * sorts them into none, carrier or lan, then how App uses that answer. The probe takes the folder
 * as an argument, while App is pointed at it once in SetUp. The App tests change the folder or the
 * override between calls and ask the same App again, so an answer kept from an earlier call would
 * fail them.
 */
#include "engine/app/network_reachability.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fake /sys/class/net in a fresh temporary folder, removed afterwards.
class FakeSysClassNet {
public:
    // Contents are written exactly as given, so a case supplies its own line break. nullopt leaves
    // the file out, which is not the same as an empty file.
    struct Interface {
        std::string name;
        std::optional<std::string> operstate;  // file contents; none: no file
        std::optional<std::string> carrier;
    };

    FakeSysClassNet() {
        // mkdtemp replaces the six X in place, so it needs a writable string, which holds the real
        // path afterwards.
        std::string pattern = (fs::temp_directory_path() / "hs-net-XXXXXX").string();
        // Gtest's ASSERT macros cannot be used in a constructor, so a failure is thrown instead.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~FakeSysClassNet() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // A copy would hold the same path, and the first of the two to go would remove the folder
    // under the other.
    FakeSysClassNet(const FakeSysClassNet&) = delete;
    FakeSysClassNet& operator=(const FakeSysClassNet&) = delete;

    // Each temporary stream closes at the end of its statement, so a probe that follows reads
    // complete files. Adding a name again rewrites the files given but leaves an old one in place
    // where the new field is nullopt.
    void Add(const Interface& interface) {
        const fs::path dir = root_ / interface.name;
        fs::create_directories(dir);
        if (interface.operstate) std::ofstream(dir / "operstate") << *interface.operstate;
        if (interface.carrier) std::ofstream(dir / "carrier") << *interface.carrier;
    }
    void Remove(const std::string& name) { fs::remove_all(root_ / name); }

    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

using Iface = FakeSysClassNet::Interface;

// The rule the table spells out: lo does not count, "up" counts even without a carrier file, and
// "unknown" counts only when carrier is 1. Down, dormant, "UP" and a missing operstate file do not
// count. Among the links that do, a LAN one wins over a modem wherever it is listed, so wwan0,
// rmnet0 and wlp2s0 together give lan.
TEST(ProbeReachability, ClassifiesTheInterfacesThatAreUp) {
    const auto none = NetworkReachability::NotReachable;
    const auto carrier = NetworkReachability::ReachableViaCarrierDataNetwork;
    const auto lan = NetworkReachability::ReachableViaLocalAreaNetwork;
    struct Case {
        const char* what;
        std::vector<Iface> interfaces;
        NetworkReachability expected;
    };
    // The names wwan0, rmnet0, rmnet_data0, ppp0 and ccmni1 stand for modems here, and eth0, wlan0
    // and wlp2s0 for LAN links.
    const Case cases[] = {
        {"empty", {}, none},
        {"only lo", {{"lo", "unknown\n", "1\n"}}, none},
        {"lo even when it says up", {{"lo", "up\n", "1\n"}}, none},
        {"eth0 up", {{"lo", "unknown\n", "1\n"}, {"eth0", "up\n", "1\n"}}, lan},
        {"up without a line break", {{"wlan0", "up", std::nullopt}}, lan},
        {"eth0 down", {{"eth0", "down\n", "0\n"}}, none},
        {"wlan0 down, wwan0 up", {{"wlan0", "down\n", "0\n"}, {"wwan0", "up\n", "1\n"}}, carrier},
        {"eth0 up, wwan0 up", {{"eth0", "up\n", "1\n"}, {"wwan0", "up\n", "1\n"}}, lan},
        {"wwan0 up, then an up LAN link listed later",
         {{"wwan0", "up\n", "1\n"}, {"rmnet0", "up\n", "1\n"}, {"wlp2s0", "up\n", "1\n"}},
         lan},
        {"rmnet_data0 up", {{"rmnet_data0", "up\n", "1\n"}}, carrier},
        {"ppp0 up", {{"ppp0", "up\n", std::nullopt}}, carrier},
        {"ccmni1 up", {{"ccmni1", "up\n", "1\n"}}, carrier},
        {"unknown with carrier 1", {{"eth0", "unknown\n", "1\n"}}, lan},
        {"unknown with carrier 1 on a modem", {{"wwan0", "unknown\n", "1\n"}}, carrier},
        {"unknown with carrier 0", {{"eth0", "unknown\n", "0\n"}}, none},
        {"unknown without a carrier file", {{"tun0", "unknown\n", std::nullopt}}, none},
        {"dormant", {{"wlan0", "dormant\n", "1\n"}}, none},
        {"no operstate file", {{"eth0", std::nullopt, "1\n"}}, none},
        {"Up in the wrong case is not up", {{"eth0", "UP\n", "1\n"}}, none},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no interface carries over from the one before.
        FakeSysClassNet net;
        for (const Iface& interface : c.interfaces)
            net.Add(interface);
        // The message is built only on failure, so the second probe does not run in a passing
        // case.
        EXPECT_EQ(ProbeSystemReachability(net.Root()), c.expected)
            << c.what << ": got " << ToString(ProbeSystemReachability(net.Root()));
    }
}

// Covers a path that does not exist and a path that is a plain file. Both give the same answer as
// a machine without links, so the log is what tells the two situations apart.
TEST(ProbeReachability, AFolderThatCannotBeListedIsNotReachableAndLogged) {
    Log::SetConsoleEnabled(false);
    FakeSysClassNet net;
    const fs::path file = net.Root() / "not-a-folder";
    std::ofstream(file) << "x";
    EXPECT_EQ(ProbeSystemReachability(net.Root() / "missing"), NetworkReachability::NotReachable);
    EXPECT_EQ(ProbeSystemReachability(file), NetworkReachability::NotReachable);
    EXPECT_TRUE(Log::Contains("cannot list the network interfaces"));
}

// Parsing ignores case but takes the word whole: "LAN" parses, while "lan " with its trailing
// space, the empty text and an enumerator's name give nullopt. ToString answers in lower case, so
// its words can be parsed again.
TEST(ReachabilityNames, ParseAndToStringUseTheSameWords) {
    struct Case {
        std::string_view text;
        std::optional<NetworkReachability> parsed;
    };
    const Case cases[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"LAN", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"Carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"", std::nullopt},
        {"wifi", std::nullopt},
        {"lan ", std::nullopt},
        {"NotReachable", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseReachability(c.text), c.parsed) << '"' << c.text << '"';
    }
    // STREQ compares the characters; EQ on C strings would compare addresses.
    EXPECT_STREQ(ToString(NetworkReachability::NotReachable), "none");
    EXPECT_STREQ(ToString(NetworkReachability::ReachableViaCarrierDataNetwork), "carrier");
    EXPECT_STREQ(ToString(NetworkReachability::ReachableViaLocalAreaNetwork), "lan");
}

class AppReachability : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        app.SetNetworkInterfacesPath(net.Root());
    }

    // Declared before app, so the folder exists before the App does and is removed after it.
    FakeSysClassNet net;
    App app;
};

// An empty folder gives none, a modem gives carrier, wlan0 beside it gives lan, and taking wlan0
// away falls back to carrier.
TEST_F(AppReachability, FollowsTheSystemOnEveryCall) {
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::NotReachable);
    net.Add({"wwan0", "up\n", "1\n"});
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    net.Add({"wlan0", "up\n", "1\n"});
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    net.Remove("wlan0");
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// eth0 stays up throughout, so the system's own answer is lan and both overrides differ from it.
// NotReachable is a real override; only nullopt means that none is set.
TEST_F(AppReachability, AnOverrideWinsUntilCleared) {
    net.Add({"eth0", "up\n", "1\n"});
    ASSERT_FALSE(app.ReachabilityOverride().has_value());

    app.SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(app.ReachabilityOverride(), NetworkReachability::NotReachable);
    app.SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    app.SetReachabilityOverride(std::nullopt);
    EXPECT_FALSE(app.ReachabilityOverride().has_value());
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

// The cycle runs from unset through none, carrier and lan back to unset, and the fifth call shows
// that it starts over.
TEST_F(AppReachability, TheDebugCycleVisitsEveryStateThenTheSystem) {
    net.Add({"eth0", "up\n", "1\n"});
    const std::optional<NetworkReachability> expected[] = {
        NetworkReachability::NotReachable,
        NetworkReachability::ReachableViaCarrierDataNetwork,
        NetworkReachability::ReachableViaLocalAreaNetwork,
        std::nullopt,
        NetworkReachability::NotReachable,
    };
    for (const auto& next : expected) {
        EXPECT_EQ(app.CycleReachabilityOverride(), next);
        EXPECT_EQ(app.ReachabilityOverride(), next);
        // The third and fourth steps both end in lan, first from the override and then from eth0,
        // so only the override checked above tells them apart.
        EXPECT_EQ(app.InternetReachability(),
                  next.value_or(NetworkReachability::ReachableViaLocalAreaNetwork));
    }
    EXPECT_TRUE(Log::Contains("network reachability pretends 'carrier'"));
    EXPECT_TRUE(Log::Contains("network reachability follows the system again"));
}

}  // namespace
}  // namespace engine
