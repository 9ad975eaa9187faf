/*
 * Feeds argument lists to CommandLine::read and checks whether the program should run, show its
 * help or show its version.
 */
#include "app/root/command_line.h"

#include <gtest/gtest.h>

#include <vector>

// Which request a command line makes; Qt's own options pass through.
TEST(CommandLine, ReadsHelpAndVersionAndLeavesTheRestToQt)
{
    struct Case {
        std::vector<const char *> arguments;
        CommandLine::Request expected;
    };
    using R = CommandLine::Request;
    // The first of the two options wins when both are given. After "--" nothing counts as an
    // option, and a name must match whole, so --helpme just runs.
    const std::vector<Case> cases{
        {{}, R::run},
        {{"--help"}, R::help},
        {{"-h"}, R::help},
        {{"--version"}, R::version},
        {{"-v"}, R::version},
        {{"-platform", "offscreen", "--version"}, R::version},
        {{"--version", "--help"}, R::version},
        {{"--help", "--version"}, R::help},
        {{"-platform", "offscreen"}, R::run},
        {{"--", "--help"}, R::run},
        {{"--helpme"}, R::run},
    };
    for (const Case &c : cases) {
        // The program's name comes first, as in main, so even the empty case passes one argument.
        std::vector<const char *> argv{"vantelo"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string line;
        for (const char *a : c.arguments)
            line += std::string(a) + ' ';
        SCOPED_TRACE(line);
        EXPECT_EQ(CommandLine::read(int(argv.size()), argv.data()), c.expected);
    }
}
