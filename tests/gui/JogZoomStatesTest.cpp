/*
 * Checks that the jog's assignment in each zoom state survives zoom changes, reset, mode and
 * protocol switches, saving and loading, by comparing the records the simulated controller decodes
 * on each "Send Data" with expected records. The fixture drives the editor the way a user does,
 * with clicks, key presses and box choices, and reads the transfers the controller kept. The
 * current zoom state lives in the globals isZoomNorLR and isJogLorR, which the fixture zeroes when
 * it ends so that each test starts in zoom state 0. A parameterised suite loads the earlier
 * editor's files and expects what that editor sent, with two kinds of exception chosen per
 * fixture. A last test checks that the fixture table and the folder list the same files.
 */
#include <gtest/gtest.h>

#include "common/SimulatedStudio.h"
#include "gui/EditorTestKit.h"

#include "Shared.h"
#include "VtrPlus.h"

using gui_test::EditorUnderTest;

namespace
{
    // Mode indices in this order, from 0 to 4: passed to switchToMode, compared with
    // getCurrentCtMode, and counted through by the loop over modes 0 to 4.
    enum { mackie, logic, proTools, usrdefMcp, usrdefHui };

    using Record = std::array<juce::uint8, midiports::SimulatedUnit::recordSize>;
    using Records = decltype (midiports::SimulatedUnit::Transfer::records);

    // The record's bytes in upper-case hex, grouped as juce::String::toHexString does by default,
    // so that a failing comparison prints readable records.
    juce::String hex (const Record& r)
    {
        return juce::String::toHexString (r.data(), (int) r.size()).toUpperCase();
    }

    /** The positions (1 to 98) where the unit decoded other records than
        expected: "position: decoded (expected)". */
    std::vector<juce::String> differences (const Records& decoded, const Records& expected)
    {
        // An empty result means the two transfers agree, which is what the tests compare with
        // `none`.
        std::vector<juce::String> lines;

        // Positions are reported counting from 1, so a record that differs at index 78 is listed
        // as "79: ...".
        for (size_t i = 0; i < decoded.size(); ++i)
            if (decoded[i] != expected[i])
                lines.push_back (juce::String ((int) i + 1) + ": " + hex (decoded[i]) + " (" + hex (expected[i]) + ")");

        return lines;
    }

    // The empty list the tests expect from differences(); on failure gtest prints the list that
    // was found instead.
    const std::vector<juce::String> none;

    /** The records of a ".sent" file: one line of hex bytes per position. */
    Records recordsIn (const juce::File& file)
    {
        juce::StringArray lines;
        // trim() drops the file's last line break, so there is no empty last line to miscount.
        lines.addLines (file.loadFileAsString().trim());
        // A wrong line count fails the test but does not stop it; the positions that have lines
        // are still read.
        EXPECT_EQ (lines.size(), (int) std::tuple_size<Records>::value) << file.getFileName();

        // Zero-initialised, so positions without a line stay all zero.
        Records records {};

        // Reads no more lines than there are positions, and no more positions than there are
        // lines.
        for (int i = 0; i < juce::jmin (lines.size(), (int) records.size()); ++i)
        {
            juce::MemoryBlock bytes;
            bytes.loadFromHexString (lines[i]);
            // A short line leaves the rest of its record zero and a long one is cut to the
            // record's size; either case is reported with the file's name and the line, counted
            // from 1.
            EXPECT_EQ (bytes.getSize(), records[(size_t) i].size()) << file.getFileName() << " line " << i + 1;
            std::memcpy (records[(size_t) i].data(), bytes.getData(), juce::jmin (bytes.getSize(), records[(size_t) i].size()));
        }

        return records;
    }

    // The folder named at build time, holding a ".rilo" file and a ".sent" file for each fixture
    // name.
    const juce::File fixtureFolder { VTR_EARLIER_EDITOR_FILES };

    /** What the unit gets of a file, against what the earlier editor sent. */
    enum class Sends
    {
        asSent,
        // "pro-tools" is a factory mode: its factory image, whatever the file holds.
        proToolsFactoryImage,
        // "usrdef-mcp" saved in a zoom state after the jog's normal state had
        // taken the zoom state's assignment, which that editor did not send:
        // the normal state (positions 79 and 80) is the factory jog.
        factoryNormalJog,
    };

    // One earlier editor's file: its base name in the fixture folder, the mode index it was saved
    // in, the zoom state it was saved in, and how its expected records differ from its ".sent"
    // file.
    struct Fixture
    {
        const char* name;
        int mode;
        int savedInZoomState;
        Sends sends;
    };

    // Must list every ".rilo" file in the folder, and only those, which
    // EveryFileOfTheFolderIsTested checks; each name becomes a test name with '-' turned into '_'.
    const Fixture fixtures[] = {
        { "mackie-zoom0", mackie, 0, Sends::asSent },
        { "mackie-zoom1", mackie, 1, Sends::asSent },
        { "mackie-zoom2", mackie, 2, Sends::asSent },
        { "logic-zoom0", logic, 0, Sends::asSent },
        { "logic-zoom1", logic, 1, Sends::asSent },
        { "logic-zoom2", logic, 2, Sends::asSent },
        { "pro-tools-zoom0", proTools, 0, Sends::proToolsFactoryImage },
        { "pro-tools-zoom1", proTools, 1, Sends::proToolsFactoryImage },
        { "pro-tools-zoom2", proTools, 2, Sends::proToolsFactoryImage },
        { "pro-tools-zoom1-reset", proTools, 1, Sends::proToolsFactoryImage },
        { "pro-tools-zoom2-reset", proTools, 2, Sends::proToolsFactoryImage },

        { "usrdef-mcp-zoom0", usrdefMcp, 0, Sends::asSent },
        { "usrdef-mcp-zoom0-edited", usrdefMcp, 0, Sends::asSent },
        { "usrdef-mcp-zoom1", usrdefMcp, 1, Sends::asSent },
        { "usrdef-mcp-zoom1-edited", usrdefMcp, 1, Sends::asSent },
        { "usrdef-mcp-zoom1-mode-switch", usrdefMcp, 1, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom1-edited-protocol-switch", usrdefMcp, 1, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom1-reset", usrdefMcp, 1, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom1-edited-load", usrdefMcp, 1, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom2", usrdefMcp, 2, Sends::asSent },
        { "usrdef-mcp-zoom2-edited", usrdefMcp, 2, Sends::asSent },
        { "usrdef-mcp-zoom2-mode-switch", usrdefMcp, 2, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom2-edited-protocol-switch", usrdefMcp, 2, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom2-reset", usrdefMcp, 2, Sends::factoryNormalJog },
        { "usrdef-mcp-zoom2-edited-load", usrdefMcp, 2, Sends::factoryNormalJog },

        { "usrdef-hui-zoom0", usrdefHui, 0, Sends::asSent },
        { "usrdef-hui-zoom0-edited", usrdefHui, 0, Sends::asSent },
        { "usrdef-hui-zoom1", usrdefHui, 1, Sends::asSent },
        { "usrdef-hui-zoom1-edited", usrdefHui, 1, Sends::asSent },
        { "usrdef-hui-zoom1-mode-switch", usrdefHui, 1, Sends::asSent },
        { "usrdef-hui-zoom1-edited-protocol-switch", usrdefHui, 1, Sends::asSent },
        { "usrdef-hui-zoom1-reset", usrdefHui, 1, Sends::asSent },
        { "usrdef-hui-zoom1-edited-load", usrdefHui, 1, Sends::asSent },
        { "usrdef-hui-zoom2", usrdefHui, 2, Sends::asSent },
        { "usrdef-hui-zoom2-edited", usrdefHui, 2, Sends::asSent },
        { "usrdef-hui-zoom2-mode-switch", usrdefHui, 2, Sends::asSent },
        { "usrdef-hui-zoom2-edited-protocol-switch", usrdefHui, 2, Sends::asSent },
        { "usrdef-hui-zoom2-reset", usrdefHui, 2, Sends::asSent },
        { "usrdef-hui-zoom2-edited-load", usrdefHui, 2, Sends::asSent },
    };


    /** The editor on a simulated controller, with the user's file, zoom and
        reset actions and what the controller decodes of "Send Data". */
    struct JogZoomStates : public ::testing::Test
    {
        JogZoomStates()
        {
            // Runs before every test body, after all the members below have been made.
            gui_test::connectThroughPicker (editor, 0);
        }

        ~JogZoomStates() override
        {
            // These globals outlive the fixture, so they are zeroed here and the next test's
            // zoomTo() starts from zoom state 0.
            isZoomNorLR = 0;
            isJogLorR = 0;
        }

        Records send()
        {
            // Counted before sending, so the check below needs exactly one new transfer from this
            // send.
            const auto numTransfers = studio.controller.getTransfers().size();
            EXPECT_EQ (gui_test::sendThroughEditor (editor, alerts).message, "Done!");

            const auto transfers = studio.controller.getTransfers();

            if (transfers.size() != numTransfers + 1)
            {
                ADD_FAILURE() << "the controller decoded no transfer";
                // An all-zero set of records, so the caller's comparison also fails and lists
                // every position that differs.
                return {};
            }

            return transfers.back().records;
        }

        /** Clicks the zoom buttons as the user does until this zoom state shows. */
        void zoomTo (int zoom)
        {
            // Returning here keeps a zoom button from being clicked when the state already shows.
            if (zoom == isZoomNorLR)
                return;

            // Going back to 0 clicks the current state's button, anything else clicks the target's
            // button: from 2 to 0 this clicks 76, from 0 to 1 it clicks 75, from 1 to 2 it clicks
            // 76.
            editor.click (zoom == 0 ? 74 + isZoomNorLR : 74 + zoom);
            // A fatal failure here leaves only zoomTo(), not the calling test, as is usual with
            // gtest in a helper.
            ASSERT_EQ (isZoomNorLR, zoom);
        }

        void saveTo (const juce::File& target)
        {
            // Saving over an earlier save: the user agrees to replace it.
            gui_test::ModalScript script;

            // The fixture's file does not exist before its first save, so only later saves to it
            // expect the alert.
            if (target.exists())
                script.pressAlertButton ("Replace", "Save Mapping");

            // The file the next save or load click picks.
            editor.nextChosenFile = target;
            editor.click (editor.command (EditorUnderTest::saveFileButton));
            ASSERT_TRUE (script.isDone());
            ASSERT_TRUE (target.existsAsFile());
        }

        void loadFrom (const juce::File& source)
        {
            // Nothing is asserted here; callers check the mode or the sent records afterwards.
            editor.nextChosenFile = source;
            editor.click (editor.command (EditorUnderTest::loadFileButton));
        }

        void pressReset()   { editor.content.keyPressed (juce::KeyPress ('R')); }

        void chooseFunction (int itemId)    { editor.choose (editor.box (EditorUnderTest::funcBox), itemId); }

        /** In "usrdef-mcp": the jog's normal state sends controller 61 (both
            halves), zoom state 1's left half note 50, zoom state 2's right half
            note 40; ends in zoom state 0. */
        void editTheJogInEveryZoomState()
        {
            // Control 73, whose "value" and "type" normalJogInTheMap() reads; each
            // chooseFunction() sets the control selected in the zoom state showing at the time.
            editor.click (73);
            chooseFunction (62);
            zoomTo (1);
            chooseFunction (51);
            zoomTo (2);
            // In zoom state 2 the right half is selected before its function is chosen.
            editor.click (*editor.controls().jogButtonR);
            chooseFunction (41);
            zoomTo (0);
        }

        /** What the controller decodes of the factory map with those edits. */
        static Records withJogEdits (Records records)
        {
            // Positions 79 and 80 both take the normal state's edit, 69 takes zoom state 1's and
            // 68 takes zoom state 2's; every other position keeps what was passed in. Each index
            // is the position minus 1.
            records[79 - 1] = records[80 - 1] = Record { 0x0B, 0xB0, 61, 127, 0, 0 };
            records[69 - 1] = Record { 0x09, 0x90, 50, 0x7F, 0, 0 };
            records[68 - 1] = Record { 0x09, 0x90, 40, 0x7F, 0, 0 };
            return records;
        }

        /** "value" and "type" of the jog's normal state in the current map. */
        std::vector<juce::String> normalJogInTheMap() const
        {
            std::vector<juce::String> properties;

            // Yields value and type of control 73, then value and type of control 74, the order of
            // the list that EveryRoadKeepsEachStatesAssignment expects.
            for (int id : { 73, 74 })
                for (const auto& property : { Tags::value, Tags::type })
                    properties.push_back (editor.controlTree (id)[property].toString());

            return properties;
        }

        // Members are made in this order, and the editor is connected in the constructor body only
        // after all of them exist.
        SimulatedStudio studio;
        gui_test::AlertRecorder alerts;
        EditorUnderTest editor;
        // Deleted with the fixture; it does not exist until the first saveTo().
        const juce::TemporaryFile file { ".rilo" };
    };
}

// Each road starts from a reset and the same edits in every zoom state. After it walks, the test
// checks the mode, the records sent in the zoom state where the road ended and in zoom state 0,
// and the normal jog in the map.
TEST_F (JogZoomStates, EveryRoadKeepsEachStatesAssignment)
{
    struct Road
    {
        const char* what;
        std::function<void (JogZoomStates&)> walk;
        // false for the road whose reset in zoom state 1 is saved, so the factory map comes back.
        bool edited;        // the unit gets the edits, else the factory map
    };

    const Road roads[] = {
        { "zoom state 1, protocol round trip, Save, R, Load",
          [] (JogZoomStates& t)
          {
              t.zoomTo (1);
              t.editor.choose (t.editor.protocols(), 2);
              t.editor.choose (t.editor.protocols(), 1);
              t.saveTo (t.file.getFile());
              t.pressReset();
              t.loadFrom (t.file.getFile());
          }, true },
        { "zoom state 2, mode round trip, Save, R, Load",
          [] (JogZoomStates& t)
          {
              t.zoomTo (2);
              t.editor.choose (t.editor.modes(), 1);
              t.editor.choose (t.editor.modes(), 4);
              t.saveTo (t.file.getFile());
              t.pressReset();
              t.loadFrom (t.file.getFile());
          }, true },
        { "Save in zoom state 0, R, Load in zoom state 1, then in zoom state 2",
          [] (JogZoomStates& t)
          {
              t.saveTo (t.file.getFile());
              t.pressReset();
              t.zoomTo (1);
              t.loadFrom (t.file.getFile());
              t.zoomTo (2);
              t.loadFrom (t.file.getFile());
          }, true },
        { "R in zoom state 1, back to zoom state 0, Save, R, Load",
          [] (JogZoomStates& t)
          {
              t.zoomTo (1);
              t.pressReset();
              t.zoomTo (0);
              t.saveTo (t.file.getFile());
              t.pressReset();
              t.loadFrom (t.file.getFile());
          }, false },
    };

    editor.switchToMode (usrdefMcp);
    // Taken right after switching to "usrdef-mcp" and before any edit, so it serves as the factory
    // records; `edited` is derived from it.
    const auto factory = send();
    const auto edited = withJogEdits (factory);

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.what);
        // Resets first, so that no road inherits the previous road's state or edits.
        pressReset();
        zoomTo (0);
        editTheJogInEveryZoomState();
        ASSERT_EQ (differences (send(), edited), none);

        road.walk (*this);

        EXPECT_EQ ((int) VtrPlus::singletonHolder.get()->getCurrentCtMode(), usrdefMcp);
        EXPECT_EQ (differences (send(), road.edited ? edited : factory), none);

        zoomTo (0);
        EXPECT_EQ (differences (send(), road.edited ? edited : factory), none);
        // "61" is the controller withJogEdits() puts in positions 79 and 80, and "60" the factory
        // controller that factoryNormalJog fixtures expect there.
        const juce::String jogController (road.edited ? "61" : "60");
        EXPECT_EQ (normalJogInTheMap(), (std::vector<juce::String> { jogController, "cc", jogController, "cc" }));
    }
}

TEST_F (JogZoomStates, AFileSavedInAnyZoomStateLoadsTheSameInAnyZoomState)
{
    editor.switchToMode (usrdefMcp);
    // The records are sent before the edits and turned into the expected ones by withJogEdits(),
    // so every file must bring back exactly those edits.
    const auto edited = withJogEdits (send());
    editTheJogInEveryZoomState();

    // A new name that does not exist yet, made into a folder for the three saved files.
    const auto folder = juce::File::createTempFile ("jog-zoom-files");
    ASSERT_TRUE (folder.createDirectory());

    for (int savedIn : { 0, 1, 2 })
    {
        zoomTo (savedIn);
        saveTo (folder.getChildFile ("saved-in-" + juce::String (savedIn) + ".rilo"));
    }

    // Nine combinations: each of the three files is loaded after a reset in each of the three zoom
    // states.
    for (int savedIn : { 0, 1, 2 })
    {
        for (int loadedIn : { 0, 1, 2 })
        {
            SCOPED_TRACE ("saved in zoom state " + std::to_string (savedIn) + ", loaded in " + std::to_string (loadedIn));
            pressReset();
            zoomTo (loadedIn);
            loadFrom (folder.getChildFile ("saved-in-" + juce::String (savedIn) + ".rilo"));
            EXPECT_EQ (differences (send(), edited), none);
        }
    }

    folder.deleteRecursively();
}

TEST_F (JogZoomStates, EveryFileTheEditorSavesLoads)
{
    // Edits of both user-defined maps first, then every mode in every zoom state.
    editor.switchToMode (usrdefMcp);
    editTheJogInEveryZoomState();
    editor.click (41);
    editor.choose (editor.box (EditorUnderTest::msgTypeBox), 4);      // a touch sensor sends nothing
    editor.click (65);
    editor.choose (editor.box (EditorUnderTest::rotationBox), 2);

    editor.switchToMode (usrdefHui);
    editor.click (55);
    editor.choose (editor.box (EditorUnderTest::chanBox), 7);         // a pair in no function
    editor.click (76);
    chooseFunction (15);
    zoomTo (0);

    // Every mode in every zoom state saves over the same file, so saves after the first expect the
    // Replace alert.
    for (int mode = 0; mode < 5; ++mode)
    {
        editor.switchToMode (mode);

        for (int zoom : { 0, 1, 2 })
        {
            SCOPED_TRACE ("mode " + std::to_string (mode) + " in zoom state " + std::to_string (zoom));
            zoomTo (zoom);
            saveTo (file.getFile());
            // The map as it was saved, to compare with what openFile() reads back from the file.
            const auto saved = VtrPlus::singletonHolder.get()->getCurrentMap().tree.createCopy();

            EXPECT_TRUE (VtrPlus::singletonHolder.get()->openFile (file.getFile()).wasOk());
            EXPECT_TRUE (VtrPlus::singletonHolder.get()->getCurrentMap().tree.isEquivalentTo (saved));
        }

        // Back to zoom state 0 before the next mode is switched to.
        zoomTo (0);
    }
}

TEST_F (JogZoomStates, ProToolsSendsItsFactoryImageAfterUserHuiEditsAndLoads)
{
    editor.switchToMode (proTools);
    // What the current code sends in "pro-tools", taken before any "usrdef-hui" edit.
    const auto proToolsFactory = send();

    // "usrdef-hui" edits of the jog and of its zoom states' direction records.
    editor.switchToMode (usrdefHui);
    editor.click (74);
    chooseFunction (1);                                   // Tape Back on the right half
    editor.click (76);
    editor.click (*editor.controls().jogButtonR);
    chooseFunction (15);                                  // zoom state 2, lower half: Up
    zoomTo (0);
    const auto huiEdited = send();
    // Checks that the edits reached the positions they should before saving; the later comparisons
    // rest on these records.
    ASSERT_EQ (huiEdited[67 - 1], (Record { 0x0B, 0xB0, 0x0F, 13, 0x2F, 64 }));
    ASSERT_EQ (huiEdited[79 - 1], (Record { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0 }));
    saveTo (file.getFile());
    pressReset();
    loadFrom (file.getFile());
    ASSERT_EQ (differences (send(), huiEdited), none);

    // After saving and loading "usrdef-hui", this mode choice must send the "pro-tools" records
    // taken at the start, and so must a reset in it.
    editor.choose (editor.modes(), 3);
    EXPECT_EQ (differences (send(), proToolsFactory), none);

    pressReset();
    EXPECT_EQ (differences (send(), proToolsFactory), none);

    // The user's "usrdef-hui" assignments are as they were.
    editor.choose (editor.modes(), 4);
    ASSERT_EQ ((int) VtrPlus::singletonHolder.get()->getCurrentCtMode(), usrdefHui);
    EXPECT_EQ (differences (send(), huiEdited), none);
}

//==============================================================================
namespace
{
    // The JogZoomStates fixture with a Fixture parameter from the table.
    struct EarlierEditorFile : public JogZoomStates, public ::testing::WithParamInterface<Fixture> {};

    juce::String testNameOf (const Fixture& f)
    {
        // gtest test names take only letters, digits and underscores, so each '-' becomes '_'.
        return juce::String (f.name).replaceCharacter ('-', '_');
    }

    // Lets gtest print a fixture by its name rather than by its bytes.
    void PrintTo (const Fixture& f, std::ostream* os)     { *os << f.name; }
}

TEST_P (EarlierEditorFile, LoadsInTheNormalAndItsOwnZoomStateAndSendsWhatThatEditorSent)
{
    const auto& f = GetParam();
    // Always read, so the count and length checks of recordsIn() hold for every fixture, including
    // those whose records are replaced below.
    auto expected = recordsIn (fixtureFolder.getChildFile (f.name).withFileExtension ("sent"));

    if (f.sends == Sends::proToolsFactoryImage)
    {
        editor.switchToMode (proTools);
        // For "pro-tools" the expected records are what the current code sends in that mode, not
        // the file's ".sent" records.
        expected = send();
    }
    else if (f.sends == Sends::factoryNormalJog)
    {
        // The normal jog's positions 79 and 80 are overwritten; every other position keeps what
        // the earlier editor sent.
        expected[79 - 1] = expected[80 - 1] = Record { 0x0B, 0xB0, 60, 64, 0, 0 };
    }

    // The set drops the duplicate: a file saved in zoom state 0 is loaded once, one saved in zoom
    // state 2 is loaded in zoom states 0 and 2.
    for (int zoom : std::set<int> { 0, f.savedInZoomState })
    {
        SCOPED_TRACE ("loaded in zoom state " + std::to_string (zoom));

        // Another mode first, so that a refused file would leave that one current.
        editor.switchToMode (f.mode == mackie ? logic : mackie);
        zoomTo (zoom);
        loadFrom (fixtureFolder.getChildFile (f.name).withFileExtension ("rilo"));
        // A fatal failure ends this fixture's test, since the records would then belong to the
        // other mode.
        ASSERT_EQ ((int) VtrPlus::singletonHolder.get()->getCurrentCtMode(), f.mode) << "refused";

        EXPECT_EQ (differences (send(), expected), none);
        // Back to zoom state 0, so the next load starts like a new one.
        zoomTo (0);
    }
}

// Test names come from testNameOf() rather than gtest's numbering.
INSTANTIATE_TEST_SUITE_P (JogZoomStates, EarlierEditorFile, ::testing::ValuesIn (fixtures),
                          [] (const auto& test) { return testNameOf (test.param).toStdString(); });

TEST (EarlierEditorFiles, EveryFileOfTheFolderIsTested)
{
    juce::StringArray tested, inFolder;

    // One expected ".rilo" name per fixture.
    for (const auto& f : fixtures)
        tested.add (juce::String (f.name) + ".rilo");

    // Only the folder itself, not its subfolders.
    for (const auto& entry : juce::RangedDirectoryIterator (fixtureFolder, false, "*.rilo"))
        inFolder.add (entry.getFile().getFileName());

    // Both lists are sorted the same way, so the comparison fails on a file without a fixture and
    // on a fixture without a file.
    tested.sort (false);
    inFolder.sort (false);
    EXPECT_EQ (inFolder, tested);
}
