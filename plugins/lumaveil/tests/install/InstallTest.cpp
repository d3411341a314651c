/*
 * Runs the real CMake install step of a finished build into a temporary folder and checks what
 * lands there. One test takes the default install under a prefix, the other the user component
 * under a made-up home folder, which it then searches with the VST3 and LV2 hosting code. Both
 * share the fixture's root folder, created before each test and deleted with everything in it
 * afterwards.
 */
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class Install : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This only picks an unused name; the folder is created by the next line. If that fails,
        // the assertion keeps the test body from running.
        root = juce::File::createTempFile ("install");
        ASSERT_TRUE (root.createDirectory());
    }
    void TearDown() override { root.deleteRecursively(); }

    // Returns the shell's status, 0 on success. The paths are quoted in case they hold spaces,
    // while extra goes in unquoted so that it can carry several arguments. Only standard output is
    // dropped, so error messages still show.
    int install (const juce::File& prefix, const juce::String& extra = {}) const
    {
        const auto command = juce::String (LUMAVEIL_CMAKE).quoted() + " --install " + juce::String (LUMAVEIL_BUILD_DIR).quoted()
                             + " --prefix " + prefix.getFullPathName().quoted() + " " + extra + " > /dev/null";
        return std::system (command.toRawUTF8());
    }

    juce::File root;
};

// Runs the tool as well as looking for it, since a file can be in place and still fail to start
// from its installed location.
void expectWorkingTool (const juce::File& tool)
{
    EXPECT_TRUE (tool.existsAsFile()) << tool.getFullPathName();
    EXPECT_EQ (std::system ((tool.getFullPathName().quoted() + " --help > /dev/null").toRawUTF8()), 0);
}

// An empty address would leave the property in the metadata as <>, so its presence alone is not
// enough.
void expectMaintainerAddress (const juce::File& lv2Bundle)
{
    const auto metadata = lv2Bundle.getChildFile ("dsp.ttl").loadFileAsString();
    EXPECT_TRUE (metadata.contains ("foaf:mbox <mailto:")) << metadata;
    EXPECT_FALSE (metadata.contains ("foaf:mbox <>"));
}
} // namespace

// The system layout: the folders under /usr/local (or any prefix) where hosts look, and the tool in bin.
TEST_F (Install, PutsEverythingInTheSystemFoldersUnderThePrefix)
{
    // Lies inside the temporary root, so the machine's own /usr/local stays untouched.
    const auto prefix = root.getChildFile ("usr/local");
    ASSERT_EQ (install (prefix), 0);

    EXPECT_TRUE (prefix.getChildFile ("lib/vst3/LUMAVEIL.vst3/Contents/x86_64-linux/LUMAVEIL.so").existsAsFile());
    EXPECT_TRUE (prefix.getChildFile ("lib/lv2/LUMAVEIL.lv2/libLUMAVEIL.so").existsAsFile());
    EXPECT_TRUE (prefix.getChildFile ("lib/lv2/LUMAVEIL.lv2/manifest.ttl").existsAsFile());
    expectMaintainerAddress (prefix.getChildFile ("lib/lv2/LUMAVEIL.lv2"));
    expectWorkingTool (prefix.getChildFile ("bin/lumaveil-render"));
    // The default install must not bring the user layout along.
    EXPECT_FALSE (prefix.getChildFile (".vst3").exists());
}

// The user layout, found by a host's own search of the default folders with this home folder.
TEST_F (Install, PutsThePlugInsWhereHostsLookInTheUsersHome)
{
    const auto home = root.getChildFile ("home");
    // Limits the install to the user component; the check for lib below confirms that the system
    // layout stays out.
    ASSERT_EQ (install (home, "--component user"), 0);
    expectWorkingTool (home.getChildFile (".local/bin/lumaveil-render"));
    expectMaintainerAddress (home.getChildFile (".lv2/LUMAVEIL.lv2"));
    EXPECT_FALSE (home.getChildFile ("lib").exists());

    // HOME belongs to the whole process, so the old value is kept to be put back at the end. The
    // new one has to be set before the formats look up their default folders.
    const auto realHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::VST3PluginFormat vst3;
    // Searches subfolders, and synchronously, so the list is complete on return. It may also hold
    // plug-ins installed on the machine, so the check below asks only whether ours is among them.
    const auto bundles = vst3.searchPathsForPlugins (vst3.getDefaultLocationsToSearch(), true, false);
    const auto ours = home.getChildFile (".vst3/LUMAVEIL.vst3").getFullPathName();
    EXPECT_TRUE (bundles.contains (ours)) << bundles.joinIntoString (", ");
    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile (found, ours);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "LUMAVEIL");

    // The LV2 host reads every bundle in the default folders when it starts.
    juce::LV2PluginFormat lv2;
    // The search adds to the array, so without this the VST3 result would still be counted.
    found.clear();
    // Looks up by URI rather than path, so the host must have discovered an installed bundle by
    // itself.
    lv2.findAllTypesForFile (found, LUMAVEIL_LV2_URI);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "LUMAVEIL");
    EXPECT_TRUE (found[0]->fileOrIdentifier.isNotEmpty());

    ::setenv ("HOME", realHome.toRawUTF8(), 1);
}
