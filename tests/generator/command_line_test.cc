// The command line, the /F= option and SetExtension.
#include "generator/command_line.h"

#include <gtest/gtest.h>

#include "generator/area_option.h"
#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

// Only /srv/bbs/vornixnt.cfg "exists" for these cases.
bool FakeFiles(const std::string& name) {
  // Stands in for the disk, so the cases depend on no real file. The comparison is case-sensitive,
  // and so it also shows that the parser asks about the argument as typed, before turning it into
  // capitals.
  return name == "/srv/bbs/vornixnt.cfg";
}

TEST(CommandLineTest, Cases) {
  // When usage is true the four fields after it are not looked at. Otherwise config is the name in
  // capitals, and options holds the remaining arguments in capitals, each with a space before it.
  // An argument with slashes is the configuration only if the lookup finds it; if not, it joins
  // the options and the default name stays.
  struct Case {
    std::vector<std::string> args;
    bool usage;
    std::string config, options;
    bool area, top;
  } cases[] = {
      {{}, false, "VORNIXNT.CFG", "", false, false},
      {{"/?"}, true, "", "", false, false},
      {{"my.cfg", "/?"}, true, "", "", false, false},  // two arguments without /F= or /T
      {{"my.cfg"}, false, "MY.CFG", "", false, false},
      {{"a.cfg", "b.cfg"}, true, "", "", false, false},
      {{"a.cfg", "/X"}, true, "", "", false, false},
      {{"notes.txt"}, true, "", "", false, false},  // no "CFG" in the name
      {{"/X"}, false, "VORNIXNT.CFG", " /X", false, false},
      {{"/t"}, false, "VORNIXNT.CFG", " /T", false, true},
      {{"/f=12", "/t"}, false, "VORNIXNT.CFG", " /F=12 /T", true, true},
      {{"a.cfg", "/F=3", "b.cfg"}, false, "B.CFG", " /F=3", true, false},  // the last name wins
      {{"C:/BBS/X.CFG"}, false, "VORNIXNT.CFG", " C:/BBS/X.CFG", false, false},
      {{"/srv/bbs/vornixnt.cfg"}, false, "/SRV/BBS/VORNIXNT.CFG", "", false, false},
      {{"/srv/bbs/vornixnt.cfg", "/F=1"}, false, "/SRV/BBS/VORNIXNT.CFG", " /F=1", true, false},
      {{"/srv/bbs/other.cfg"}, false, "VORNIXNT.CFG", " /SRV/BBS/OTHER.CFG", false, false},
  };
  // The arguments are joined into the trace, so a failure names its case.
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    CommandLine line = ParseCommandLine(c.args, FakeFiles);
    EXPECT_EQ(line.Usage, c.usage);
    // Only "/?" asks for the screen; every other refusal says what it refused.
    EXPECT_EQ(line.Refusal.empty(), !c.usage || c.args.front() == "/?");
    // A refused line has no name or options worth comparing.
    if (c.usage) continue;
    EXPECT_EQ(line.ConfigName, c.config);
    EXPECT_EQ(line.OptionText, c.options);
    EXPECT_EQ(line.AreaOption, c.area);
    EXPECT_EQ(line.TopOption, c.top);
  }
}

TEST(CommandLineTest, ARefusalNamesWhatWasRefused) {
  // An empty refusal means the line is accepted. In the third case "-x" passes because a.cfg
  // replaces it as the name, while in the fourth "-x" comes last and is refused.
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-h"}, "unknown option -h"},
      {{"-x", "a.cfg", "/F=1x"}, ""},  // the last name wins; /F= is read with the configuration
      {{"a.cfg", "-x"}, "unknown option -x"},
      {{"a.cfg", "/srv/bbs/vornixnt.cfg"},
       "more than one configuration file: a.cfg /srv/bbs/vornixnt.cfg"},
      {{"a.cfg", "/X", "/Y"}, "two or more arguments need /F=n or /T among them: a.cfg /X /Y"},
      {{"bulletin.txt"}, "the configuration file's name must contain CFG: bulletin.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(ParseCommandLine(c.args, FakeFiles).Refusal, c.refusal);
  }
  // The option's value is read to four characters at most, so "12X45" is reported as "12X4".
  EXPECT_EQ(AreaOptionRefusal(" /F=12X45 /T"),
            "/F=12X4 is not a file area (a number from 1 to 999)");
}

TEST(CommandLineTest, CutsTheNameAndTheOptionsToTheirCapacities) {
  // The name holds 67 characters. This one has 74, so the cut leaves 67 times "a".
  const std::string longName = std::string(70, 'a') + ".cfg";
  CommandLine line = ParseCommandLine({longName}, FakeFiles);
  // The cut name has lost its "CFG", so it is refused.
  EXPECT_TRUE(line.Usage);

  // With "cfg" in front the cut does no harm: of 73 characters, "CFG" and 64 of the 70 letters
  // remain, and the name is accepted.
  const std::string name = "cfg" + std::string(70, 'b');
  line = ParseCommandLine({name}, FakeFiles);
  EXPECT_FALSE(line.Usage);
  EXPECT_EQ(line.ConfigName, "CFG" + std::string(64, 'B'));

  // The text would be 5 characters for " /F=7" and 92 for the long option, 97 in all, and is cut
  // to 80. What came first is kept whole.
  line = ParseCommandLine({"/F=7", "/" + std::string(90, 'z')}, FakeFiles);
  EXPECT_EQ(line.OptionText.size(), 80u);
  EXPECT_EQ(line.OptionText.substr(0, 8), " /F=7 /Z");
}

TEST(CommandLineTest, AnExistingFileNamedWithSlashesIsTheConfiguration) {
  testing::TempDir dir;
  dir.Write("site.cfg", "x");
  // A directory with a fitting name must not pass for a configuration file.
  dir.MakeDir("folder.cfg");
  HostEnv env;
  EXPECT_TRUE(NamesConfigFile(env, dir / "site.cfg"));
  EXPECT_FALSE(NamesConfigFile(env, dir / "missing.cfg"));
  EXPECT_FALSE(NamesConfigFile(env, dir / "folder.cfg"));
  EXPECT_FALSE(NamesConfigFile(env, "C:" + (dir / "site.cfg")));  // a drive name stays an option

  // The same parser as above, now with the real lookup in place of FakeFiles.
  CommandLine line = ParseCommandLine({dir / "site.cfg"}, [&](const std::string& argument) {
    return NamesConfigFile(env, argument);
  });
  EXPECT_FALSE(line.Usage);
  EXPECT_EQ(line.ConfigName, UpperCase(dir / "site.cfg"));
  EXPECT_EQ(line.OptionText, "");
  // The upper-cased name still finds the file.
  EXPECT_TRUE(EntryExists(line.ConfigName));
}

// The first dot counts even when it belongs to a directory: "C:\BBS.DIR\FILES.LST" becomes
// "C:\BBS.007". The result is held to 67 characters, so after 66 letters only the dot still fits,
// while 60 letters leave room for the whole extension.
TEST(SetExtensionTest, ReplacesAfterTheFirstDotOrAppends) {
  struct Case {
    std::string path, extension, result;
  } cases[] = {
      {"C:\\BBS\\FILES.LST", "012", "C:\\BBS\\FILES.012"},
      {"C:\\BBS\\TOP15", "012", "C:\\BBS\\TOP15.012"},
      {"C:\\BBS.DIR\\FILES.LST", "007", "C:\\BBS.007"},
      {"FILES.", "123", "FILES.123"},
      {"", "001", ".001"},
      {std::string(66, 'p'), "999", std::string(66, 'p') + "."},
      {std::string(60, 'p') + ".LST", "999", std::string(60, 'p') + ".999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SetExtension(c.path, c.extension), c.result);
  }
}

TEST(AreaOptionTest, ReadsTheAreaNumber) {
  // An empty area means the option is refused. The four-character limit explains two results:
  // "01234" is read as "0123", so 123, while "1000" is read in full and lies above 999. In "
  // /F=/F=3" the first "/F=" decides, and what follows it is no number.
  struct Case {
    std::string options;
    std::optional<int> area;
  } cases[] = {
      {" /F=12", 12},
      {" /F=12 /T", 12},
      {" /T /F=7", 7},
      {" /F=01234", 123},  // only the first four characters count
      {" /F=0999", 999},
      {" /F=999", 999},
      {" /F=1", 1},
      {" /F=+5", 5},
      {" /F=ABC", std::nullopt},
      {" /F=", std::nullopt},
      {" /F= /T", std::nullopt},
      {" /F=12X", std::nullopt},
      {" /F=0", std::nullopt},
      {" /F=000", std::nullopt},
      {" /F=1000", std::nullopt},
      {" /F=-1", std::nullopt},
      {" /F=/F=3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Comparing the optionals tests both whether there is a number and which one it is.
    EXPECT_EQ(ParseAreaNumber(c.options), c.area);
  }
}

// A configuration with these switches on, so that whatever the area option turns off or leaves
// alone can be seen afterwards.
ConfigRecord EverythingOn() {
  ConfigRecord config;
  for (uint8_t* flag :
       {&config.FileLister, &config.TopFiles, &config.TopUpDn, &config.TopCallers,
        &config.ScanActivityLog, &config.CombinedLog, &config.WhoCalledYesterday,
        &config.DirectVideo, &config.RunBarChart, &config.BirthdayToday, &config.BackupLogs})
    *flag = 1;
  config.DaysToTrim = 30;
  config.AreasToProcess.fill(1);
  // One path has an extension to be replaced and the other has none, so the two tests below see
  // both ways of setting it.
  config.FileListPath.Set("C:\\BBS\\FILES.LST");
  config.TopFilesPath.Set("C:\\BBS\\TOP15");
  return config;
}

TEST(AreaOptionTest, RunsTheFileListAloneForOneArea) {
  ConfigRecord config = EverythingOn();
  // Off beforehand, it must stay off, since the option text has no /T.
  config.TopFiles = 0;
  ASSERT_TRUE(ApplyAreaOption(" /F=12", config));
  EXPECT_EQ(config.FileListPath.str(), "C:\\BBS\\FILES.012");
  EXPECT_EQ(config.TopFilesPath.str(), "C:\\BBS\\TOP15");  // without /T untouched
  EXPECT_TRUE(IsSet(config.FileLister));
  EXPECT_FALSE(IsSet(config.TopFiles));
  for (uint8_t flag : {config.TopUpDn, config.TopCallers, config.ScanActivityLog,
                       config.CombinedLog, config.WhoCalledYesterday, config.DirectVideo,
                       config.RunBarChart, config.BirthdayToday, config.BackupLogs})
    EXPECT_EQ(flag, 0);
  // Zero days means no trimming, so a run for one area leaves the logs as they are.
  EXPECT_EQ(config.DaysToTrim, 0);
  // Area a is at index a - 1, so area 12 is entry 11. All 999 entries were on before, and each one
  // but that must be cleared.
  for (int a = 1; a <= 999; ++a) EXPECT_EQ(config.AreasToProcess[a - 1], a == 12 ? 1 : 0) << a;
}

TEST(AreaOptionTest, WithTopAlsoBuildsTheTopFilesForTheArea) {
  ConfigRecord config = EverythingOn();
  // Both are switched off first, so finding them on afterwards proves that the option itself
  // turned them on.
  config.FileLister = 0;
  config.TopFiles = 0;
  ASSERT_TRUE(ApplyAreaOption(" /F=12 /T", config));
  EXPECT_EQ(config.FileListPath.str(), "C:\\BBS\\FILES.012");
  EXPECT_EQ(config.TopFilesPath.str(), "C:\\BBS\\TOP15.012");
  EXPECT_TRUE(IsSet(config.FileLister));
  EXPECT_TRUE(IsSet(config.TopFiles));

  // A fresh record, because the call above has already changed the paths and the areas.
  config = EverythingOn();
  ASSERT_TRUE(ApplyAreaOption(" /F=01234", config));
  // The extension comes from the number that was read, 123, and not from the typed "01234".
  EXPECT_EQ(config.FileListPath.str(), "C:\\BBS\\FILES.123");
  EXPECT_EQ(config.AreasToProcess[122], 1);
}

TEST(AreaOptionTest, ARefusedNumberLeavesTheConfigurationAlone) {
  for (std::string options : {" /F=ABC", " /F=0", " /F=1000"}) {
    SCOPED_TRACE(options);
    ConfigRecord config = EverythingOn();
    EXPECT_FALSE(ApplyAreaOption(options, config));
    // The whole record is compared with a newly built one, so a change made before the number was
    // refused would show.
    EXPECT_EQ(config, EverythingOn());
  }
}

// The screen shows the name in capitals; the file opened is the one typed.
TEST(CommandLineTest, TheFileIsTheNameAsTyped) {
  // Here path is the name to open, in the letters typed, and name is the same in capitals. Both
  // are cut to 67 characters, as the last case shows: 3 + 64.
  const struct {
    std::vector<std::string> args;
    std::string path, name;
  } cases[] = {
      {{}, "VORNIXNT.CFG", "VORNIXNT.CFG"},
      {{"test.cfg"}, "test.cfg", "TEST.CFG"},
      {{"a.cfg", "/F=3", "b.Cfg"}, "b.Cfg", "B.CFG"},
      {{"/srv/bbs/vornixnt.cfg"}, "/srv/bbs/vornixnt.cfg", "/SRV/BBS/VORNIXNT.CFG"},
      {{"cfg" + std::string(70, 'b')}, "cfg" + std::string(64, 'b'), "CFG" + std::string(64, 'B')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CommandLine line = ParseCommandLine(c.args, FakeFiles);
    // ASSERT ends the test here, as the two names mean nothing for a refused line.
    ASSERT_FALSE(line.Usage);
    EXPECT_EQ(line.ConfigPath, c.path);
    EXPECT_EQ(line.ConfigName, c.name);
  }
}

}  // namespace
}  // namespace vornix
