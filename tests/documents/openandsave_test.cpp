// Opening and saving through the dialogs: the file names, the flags and
// what a failure leaves behind.

#include "desktoplocale.h"
#include "documentfixtures.h"
#include "dskproject.h"
#include "exceptions.h"
#include "fileparse.h"
#include "project.h"
#include "projectcomparison.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <span>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using docfixtures::FileFolder;
using docfixtures::SettingsStore;
using testutils::ScriptedDialogs;

namespace {

const QString FormatMessage = QStringLiteral("El archivo no tiene un formato válido.");
const QString SaveMessage = QStringLiteral("Ha ocurrido un error al guardar el archivo, verifique que tiene los "
                                           "permisos necesarios en la carpeta destino.");

class OpenAndSave : public ::testing::Test {
protected:
    // The two filter names differ only so that each recorded dialog request shows which setter
    // supplied its filter. The cancelled-open test and the save-dialog test pin which name each
    // dialog gets.
    OpenAndSave()
        : document(nullptr, &dialogs, store.open())
    {
        document.setDialogSaveFilterName(QStringLiteral("open filter"));
        document.setDialogOpenFilterName(QStringLiteral("save filter"));
    }

    // A project file holding one period, `business` as its customer and an
    // old version text.
    QString writeProjectFile(const QString& name, const QString& business)
    {
        // Builds a stand-alone project rather than using the fixture's document, so the file's
        // contents do not depend on what a test has already put in the document.
        TCProyect project(nullptr);
        project.setBusinessName(business);
        project.ConsumptionList().Add(std::make_unique<TConsumption>());
        QByteArray text = TFileParse(&project).fileContents();
        // Rewrites the version text the writer emits, so a test can tell a version read from the
        // file from the current one. Opening such a file must report "7.0.9".
        text.replace("\"7.1.0\"", "\"7.0.9\"");
        return folder.write(name, text);
    }

    // The document's file contents, its file name and its flags, to compare
    // before and after an operation that must change nothing.
    QByteArray snapshot()
    {
        // The flags are folded in as one letter each, upper case when set, so any change of
        // IsSaved or ValidCalculation alters the bytes. Appending FileName and Version also
        // catches a change to either.
        return TFileParse(&document).fileContents() + document.FileName().toUtf8() + (document.IsSaved() ? "S" : "s")
            + (document.ValidCalculation() ? "V" : "v") + document.Version().toUtf8();
    }

    // Passes only when the operation throws EInOutError carrying exactly `message`. A normal
    // return records a failure, and an exception of any other type escapes to gtest, which fails
    // the test.
    void expectFailure(const std::function<void()>& operation, const QString& message)
    {
        try {
            operation();
            ADD_FAILURE() << "no failure";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }

    SettingsStore store;
    FileFolder folder;
    ScriptedDialogs dialogs;
    // Constructed last because members are built in declaration order. The constructor hands it
    // the dialogs and the store's settings, which must already exist.
    TDskProject document;
};

// Opens a named pipe for writing whenever a reader waits on it, and closes
// it at once: a reader that opens the pipe then reads an empty file instead
// of waiting for ever.
class PipeWriter {
public:
    explicit PipeWriter(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] { run(); })
    {
    }
    ~PipeWriter()
    {
        // The flag is set before the join, so run() sees it within one 5 ms pause and the thread
        // ends.
        m_stop = true;
        m_thread.join();
    }

private:
    void run()
    {
        while (!m_stop) {
            // A non-blocking write-only open of a FIFO fails while no reader has it open, so the
            // loop succeeds only when a reader is waiting. Closing at once then gives that reader
            // end of file.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stop { false };
    // Declared after m_path and m_stop, so both are initialised before the thread starts running
    // run().
    std::thread m_thread;
};

// Two old-format fixtures: a minimal valid file and one with an unknown tag.
QByteArray oldFile(std::uint16_t tag)
{
    // The tests treat 616 bytes with tag 100 as a valid old file, and the same bytes one byte
    // shorter, or with tag 99, as invalid. The tag goes in low byte first.
    QByteArray bytes(616, '\0');
    bytes[0] = static_cast<char>(tag & 0xFF);
    bytes[1] = static_cast<char>(tag >> 8);
    bytes[3] = 'F'; // BusinessName "F"
    bytes[2] = 1;
    return bytes;
}

} // namespace

TEST_F(OpenAndSave, CancelledOpenChangesNothing)
{
    docfixtures::fillProject(document);
    document.setIsSaved(true);
    const QByteArray before = snapshot();
    // A dialog closed without a choice (no value) and one that returns an empty name are both a
    // cancel: Open returns false each time.
    for (const auto& answer : { std::optional<QString>(), std::optional<QString>(QString()) }) {
        dialogs.fileAnswers.push_back(answer);
        EXPECT_FALSE(document.Open());
    }
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_FALSE(dialogs.fileRequests[0].save);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "open filter"); // the crosswise name
}

TEST_F(OpenAndSave, OpeningACurrentFileReplacesTheProject)
{
    docfixtures::fillProject(document);
    document.setIsSaved(true);
    document.setValidCalculation(true);
    // The second name has a mixed-case extension, so the current-format reader is chosen whatever
    // the case. Each file carries its own name as business name, so the check shows which file was
    // loaded.
    for (const QString& name : { QStringLiteral("a.tvk"), QStringLiteral("b.TvK") }) {
        SCOPED_TRACE(name.toStdString());
        const QString path = writeProjectFile(name, name);
        dialogs.fileAnswers.push_back(path);
        EXPECT_TRUE(document.Open());
        EXPECT_EQ(document.BusinessName(), name);
        // writeProjectFile sets only the business name and one period, so the user name and
        // battery type expected here are those the fresh project wrote. Nothing from fillProject
        // survives the open.
        EXPECT_TRUE(document.UserName().isEmpty());
        EXPECT_EQ(document.BatteryType(), TBatteryType::ferimont);
        EXPECT_EQ(document.ConsumptionList().Count(), 1);
        EXPECT_EQ(document.FileName(), path);
        EXPECT_EQ(document.Version(), "7.0.9");
        // An open leaves the project unsaved and its calculation invalid, even though both were
        // true before.
        EXPECT_FALSE(document.IsSaved());
        EXPECT_FALSE(document.ValidCalculation());
    }
}

TEST_F(OpenAndSave, OpeningAnOldFileLeavesNoFileName)
{
    docfixtures::fillProject(document);
    // A first open of a current file gives the document a file name and version, so the old-file
    // open below can be seen clearing them.
    dialogs.fileAnswers.push_back(writeProjectFile("first.tvk", "first"));
    ASSERT_TRUE(document.Open());
    document.setVersion("x");
    document.setPlace("Dos Hermanas");
    document.setIsSaved(true);
    document.setValidCalculation(true);
    dialogs.fileAnswers.push_back(folder.write("old.FAC", oldFile(100)));
    // The upper-case .FAC extension still selects the old-format reader.
    EXPECT_TRUE(document.Open());
    EXPECT_EQ(document.BusinessName(), "F");
    EXPECT_EQ(document.ConsumptionList().Count(), 0);
    EXPECT_TRUE(document.Place().isEmpty());
    EXPECT_TRUE(document.FileName().isEmpty());
    // An old file takes the current version and clears the place and the file name, unlike a
    // current file, which keeps the version it was read with.
    EXPECT_EQ(document.Version(), "7.1.0");
    EXPECT_FALSE(document.IsSaved());
    EXPECT_FALSE(document.ValidCalculation());

    // A cancelled save is enough to see the name the dialog was offered. It is empty, so an old
    // file is never offered as the place to save.
    dialogs.fileAnswers.push_back(std::nullopt);
    document.Save();
    EXPECT_TRUE(dialogs.fileRequests.back().fileName.isEmpty());
}

// A failed open leaves the project, its file name and its flags as they were.
TEST_F(OpenAndSave, FailedOpenLeavesEverythingAsBefore)
{
    dialogs.fileAnswers.push_back(writeProjectFile("loaded.tvk", "loaded"));
    ASSERT_TRUE(document.Open());
    document.setIsSaved(true);
    document.setValidCalculation(true);
    document.setMaximumPower(77);
    const QByteArray before = snapshot();

    // The first period is valid and the second has a text year, so a reader that applied periods
    // as it went would leave a half-changed project behind.
    const QByteArray halfGood = "{\"BusinessName\": \"new\", \"Consumption\": {\"ConsumptionItems\": "
                                "[{\"Year\": 1}, {\"Year\": \"x\"}]}}";
    const QString failing[] = {
        folder.write("bad.tvk", halfGood), folder.write("broken.tvk", "{\"BusinessName\": \"new\","),
        folder.write("old.tvk", oldFile(100)), // a previous-version file under the current extension
        folder.write("badtag.fac", oldFile(99)), folder.write("short.fac", oldFile(100).left(615)),
        folder.write("project.txt", TFileParse(&document).fileContents()),
        folder.write("noextension", TFileParse(&document).fileContents()), folder.path("missing.tvk"),
        folder.path("missing.fac"),
        folder.path(""), // the folder itself
        folder.path("folder.tvk"), folder.path("folder.fac"),
    };
    // The paths above are only built, not touched, so the directories can be made after the list.
    // A missing file, a directory and the folder itself all raise the format message.
    QDir(folder.path("")).mkdir("folder.tvk");
    QDir(folder.path("")).mkdir("folder.fac");
    // Neither a pipe nor a device is a project file, whatever it is named.
    std::vector<std::unique_ptr<PipeWriter>> writers;
    for (const char* name : { "pipe.tvk", "pipe.fac" }) {
        ASSERT_EQ(mkfifo(QFile::encodeName(folder.path(name)).constData(), 0600), 0);
        writers.push_back(std::make_unique<PipeWriter>(folder.path(name)));
    }
    // Links to /dev/null read as empty input under either extension, and empty input is refused
    // like any other bad file.
    ASSERT_TRUE(QFile::link("/dev/null", folder.path("null.tvk")));
    ASSERT_TRUE(QFile::link("/dev/null", folder.path("null.fac")));
    const QString special[]
        = { folder.path("pipe.tvk"), folder.path("pipe.fac"), folder.path("null.tvk"), folder.path("null.fac") };
    for (const auto& paths : { std::span<const QString>(failing), std::span<const QString>(special) }) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            dialogs.fileAnswers.push_back(path);
            expectFailure([&] { document.Open(); }, FormatMessage);
            // The snapshot taken once before the loop must still match after every failure, so no
            // failed open can leave changes for the next one to hide.
            EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST_F(OpenAndSave, SaveGivesTheNameTheCurrentExtension)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        { "uno", "uno.tvk" },
        { "dos.txt", "dos.tvk" },
        { "tres.fac", "tres.tvk" },
        { "cuatro.TVK", "cuatro.TVK" },
        { "cinco.v2.txt", "cinco.v2.tvk" },
        { "carpeta.nueva/seis", "carpeta.nueva/seis.tvk" },
        { "obra.", "obra.tvk" }, // an empty extension is replaced like any other
        { "carpeta.nueva/siete.", "carpeta.nueva/siete.tvk" },
    };
    QDir(folder.path("")).mkdir("carpeta.nueva");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.fileAnswers.push_back(folder.path(c.typed));
        document.Save();
        EXPECT_EQ(document.FileName(), folder.path(c.written));
        EXPECT_TRUE(document.IsSaved());
        EXPECT_EQ(testutils::readFile(folder.path(c.written)), TFileParse(&document).fileContents());
        // When the name was changed, nothing may be created under the typed name.
        if (QString(c.typed) != c.written) {
            EXPECT_FALSE(QFileInfo::exists(folder.path(c.typed)));
        }
        // Resetting the flag makes each case show Save setting IsSaved on its own.
        document.setIsSaved(false);
    }
    // No existing file lay under any changed name, so no extra replace question was asked.
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(OpenAndSave, SaveShowsTheDialogWithTheLastNameAndKeepsTheCalculationFlag)
{
    // The version read from a file is never written back: the saved text carries the current
    // version, in CRLF lines with two-space indent, as the check below expects.
    document.setVersion("6.0"); // read from an older file; never written
    dialogs.fileAnswers.push_back(folder.path("first.tvk"));
    document.Save();
    EXPECT_TRUE(testutils::readFile(folder.path("first.tvk")).contains("\r\n  \"Version\": \"7.1.0\",\r\n"));
    document.setValidCalculation(true);
    dialogs.fileAnswers.push_back(folder.path("first.tvk"));
    document.Save();
    // Unlike Open, Save leaves ValidCalculation as it was.
    EXPECT_TRUE(document.ValidCalculation());
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_TRUE(dialogs.fileRequests[0].fileName.isEmpty());
    // The second dialog is pre-filled with the name of the last save.
    EXPECT_EQ(dialogs.fileRequests[1].fileName, folder.path("first.tvk"));
    for (const auto& request : dialogs.fileRequests) {
        EXPECT_TRUE(request.save);
        EXPECT_EQ(request.filter, "save filter");
        EXPECT_EQ(request.defaultSuffix, ".tvk");
        EXPECT_TRUE(request.overwritePrompt);
    }
}

TEST_F(OpenAndSave, NewForgetsTheFileNameSoTheNextSaveStartsEmpty)
{
    dialogs.fileAnswers.push_back(folder.path("first.tvk"));
    document.Save();
    ASSERT_EQ(document.FileName(), folder.path("first.tvk"));
    // New drops the file name, so the next save dialog opens with an empty name.
    document.New();
    EXPECT_TRUE(document.FileName().isEmpty());
    dialogs.fileAnswers.push_back(std::nullopt);
    document.Save();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_TRUE(dialogs.fileRequests[1].fileName.isEmpty());
}

TEST_F(OpenAndSave, CancelledSaveWritesNothing)
{
    document.setValidCalculation(true);
    const QByteArray before = snapshot();
    dialogs.fileAnswers.push_back(std::nullopt);
    document.Save();
    // An empty name from the dialog is a cancel, like no answer at all. No file appears and the
    // snapshot is unchanged.
    dialogs.fileAnswers.push_back(QString());
    document.Save();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(QDir(folder.path("")).entryList(QDir::Files).isEmpty());
}

// The dialog asked about the name the user chose; the file that would be
// replaced under the changed name is asked about once more.
TEST_F(OpenAndSave, ReplacingAFileTheDialogDidNotShowIsAskedFirst)
{
    const QString existing = folder.write("obra.tvk", "old contents");
    document.setBusinessName("new");

    // The typed .txt becomes obra.tvk, which exists. The dialog's overwrite prompt covered only
    // obra.txt, so one yes/no question names the file that would be replaced.
    dialogs.fileAnswers.push_back(folder.path("obra.txt"));
    // Answering no leaves the old file, the saved flag and the empty file name untouched.
    dialogs.yesNoAnswers.push_back(false);
    document.Save();
    EXPECT_EQ(testutils::readFile(existing), "old contents");
    EXPECT_FALSE(document.IsSaved());
    EXPECT_TRUE(document.FileName().isEmpty());
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].contains(existing));

    dialogs.fileAnswers.push_back(folder.path("obra.txt"));
    dialogs.yesNoAnswers.push_back(true);
    document.Save();
    EXPECT_EQ(testutils::readFile(existing), TFileParse(&document).fileContents());
    EXPECT_EQ(document.FileName(), existing);
    EXPECT_TRUE(document.IsSaved());

    // The dialog's own question covered this one.
    dialogs.fileAnswers.push_back(existing);
    // The user typed the existing name, so the dialog's own prompt already covered it and the
    // question count stays at two.
    document.Save();
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(OpenAndSave, FailedSaveKeepsTheOldFileTheNameAndTheFlag)
{
    dialogs.fileAnswers.push_back(folder.path("kept.tvk"));
    document.Save();
    const QByteArray written = testutils::readFile(folder.path("kept.tvk"));
    document.setIsSaved(false);

    // A parent that is a regular file cannot hold anything.
    const QString blocker = folder.write("blocker", "x");
    // A regular file as the parent makes creating the target fail, so the save raises the save
    // message and keeps the earlier name and flag.
    dialogs.fileAnswers.push_back(blocker + "/obra.tvk");
    expectFailure([&] { document.Save(); }, SaveMessage);
    EXPECT_FALSE(document.IsSaved());
    EXPECT_EQ(document.FileName(), folder.path("kept.tvk"));

    // A project the format cannot carry leaves the old file whole.
    document.ConsumptionList().setPowerfactor(std::numeric_limits<float>::quiet_NaN());
    dialogs.fileAnswers.push_back(folder.path("kept.tvk"));
    expectFailure([&] { document.Save(); }, SaveMessage);
    EXPECT_EQ(testutils::readFile(folder.path("kept.tvk")), written);
    EXPECT_FALSE(document.IsSaved());
    // Only kept.tvk and blocker remain.
    EXPECT_EQ(QDir(folder.path("")).entryList(QDir::Files).size(), 2); // no temporary left behind
}

TEST_F(OpenAndSave, SavedFileOpensAsTheSameProject)
{
    docfixtures::fillProject(document);
    // Saving under a name without an extension writes round.tvk, which is reopened below.
    dialogs.fileAnswers.push_back(folder.path("round"));
    document.Save();
    const QByteArray saved = TFileParse(&document).fileContents();
    document.New();
    dialogs.fileAnswers.push_back(folder.path("round.tvk"));
    ASSERT_TRUE(document.Open());
    EXPECT_EQ(TFileParse(&document).fileContents(), saved);
    // Three periods is what fillProject gives, and they come back whole.
    EXPECT_EQ(document.ConsumptionList().Count(), 3);
}

// On a Spanish desktop, whose C library writes and reads numbers with a
// decimal comma, a saved project opens again as it was, whatever its power
// factor.
TEST_F(OpenAndSave, SavedFileOpensAgainOnASpanishDesktop)
{
    // Sets a C locale with a decimal comma for the whole loop, so both writing and reading run
    // under it.
    const testutils::ScopedCLocale desktop(testutils::SpanishCLocale);
    // Values near both ends of the range and a few with long decimals. Each must come back
    // bit-for-bit, because the check below uses exact float equality.
    for (const float powerFactor : { 0.95f, 0.83f, 1.0f, 0.9999f, 0.0001f, 0.5f }) {
        SCOPED_TRACE(powerFactor);
        docfixtures::fillProject(document);
        document.ConsumptionList().setPowerfactor(powerFactor);
        dialogs.fileAnswers.push_back(folder.path("desktop.tvk"));
        document.Save();
        const QByteArray saved = TFileParse(&document).fileContents();
        // A separate project read from the saved bytes gives an independent reference for
        // comparing the reopened document.
        TCProyect before(nullptr);
        TFileParse(&before).readContents(saved);

        document.New();
        dialogs.fileAnswers.push_back(folder.path("desktop.tvk"));
        ASSERT_TRUE(document.Open());
        // A clean open shows no message to the user.
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(document.ConsumptionList().Powerfactor(), powerFactor);
        EXPECT_TRUE(sameFileContents(document, before));
        EXPECT_EQ(TFileParse(&document).fileContents(), saved);
    }
}

// The writer and the reader agree on the largest file: a project that just
// fits is saved and opens again; one byte more is refused before the old
// file is touched.
TEST_F(OpenAndSave, AProjectTheReaderWouldRefuseIsNotSaved)
{
    dialogs.fileAnswers.push_back(folder.path("kept.tvk"));
    document.Save();
    const QByteArray written = testutils::readFile(folder.path("kept.tvk"));
    // The first save's file size is the base. Each 'a' of the business name adds one byte, so a
    // name of `room` letters brings the file to exactly MaximumFileSize, as the size check
    // confirms.
    const qsizetype room = TFileParse::MaximumFileSize - written.size();

    document.setBusinessName(QString(room, QLatin1Char('a')));
    dialogs.fileAnswers.push_back(folder.path("largest.tvk"));
    document.Save();
    EXPECT_EQ(QFileInfo(folder.path("largest.tvk")).size(), TFileParse::MaximumFileSize);
    document.New();
    dialogs.fileAnswers.push_back(folder.path("largest.tvk"));
    ASSERT_TRUE(document.Open());
    EXPECT_EQ(document.BusinessName().size(), room);

    // One letter more exceeds the limit, so the save is refused before kept.tvk is written.
    document.setBusinessName(document.BusinessName() + QLatin1Char('a'));
    document.setIsSaved(false);
    dialogs.fileAnswers.push_back(folder.path("kept.tvk"));
    expectFailure([&] { document.Save(); }, SaveMessage);
    EXPECT_EQ(testutils::readFile(folder.path("kept.tvk")), written);
    EXPECT_FALSE(document.IsSaved());
    // The name stays that of the last successful save, largest.tvk, not the refused target.
    EXPECT_EQ(document.FileName(), folder.path("largest.tvk"));
    // Counting hidden files as well shows no hidden temporary is left next to kept.tvk and
    // largest.tvk.
    EXPECT_EQ(QDir(folder.path("")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A save through links writes the file at the end of the chain, and the
// document keeps the name the user chose; a loop of links is a failed save.
TEST_F(OpenAndSave, SaveThroughLinksWritesTheLinkedFileUnderTheChosenName)
{
    ASSERT_TRUE(QDir(folder.path("")).mkpath("proyectos/2026"));
    const QString real = folder.write("proyectos/2026/obra.tvk", "old");
    // Link targets are relative, so each is resolved from the folder of the link itself. The chain
    // runs obra.tvk → proyectos/actual.tvk → proyectos/2026/obra.tvk.
    ASSERT_EQ(symlink("2026/obra.tvk", QFile::encodeName(folder.path("proyectos/actual.tvk")).constData()), 0);
    ASSERT_EQ(symlink("proyectos/actual.tvk", QFile::encodeName(folder.path("obra.tvk")).constData()), 0);
    dialogs.fileAnswers.push_back(folder.path("obra.tvk"));
    document.Save();
    EXPECT_EQ(document.FileName(), folder.path("obra.tvk"));
    EXPECT_TRUE(document.IsSaved());
    EXPECT_EQ(testutils::readFile(real), TFileParse(&document).fileContents());
    // Both links remain links after the save: the real file is written through them, not replaced.
    EXPECT_TRUE(QFileInfo(folder.path("obra.tvk")).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.path("proyectos/actual.tvk")).isSymLink());

    document.setIsSaved(false);
    // Two links pointing at each other never reach a file, so saving through them fails. Both
    // links are left as they were.
    ASSERT_EQ(symlink("bucle2.tvk", QFile::encodeName(folder.path("bucle1.tvk")).constData()), 0);
    ASSERT_EQ(symlink("bucle1.tvk", QFile::encodeName(folder.path("bucle2.tvk")).constData()), 0);
    dialogs.fileAnswers.push_back(folder.path("bucle1.tvk"));
    expectFailure([&] { document.Save(); }, SaveMessage);
    EXPECT_FALSE(document.IsSaved());
    EXPECT_EQ(document.FileName(), folder.path("obra.tvk"));
    EXPECT_TRUE(QFileInfo(folder.path("bucle1.tvk")).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.path("bucle2.tvk")).isSymLink());
}

// Two members of a team folder without the setgid bit save one project in
// turn (raw ids taken in a child; root only): it stays its owner's and the
// team's, with its mode, and each can go on saving it.
TEST_F(OpenAndSave, TeamMembersSavingInTurnKeepTheProjectItsOwners)
{
    // Switching to other users' ids needs root, so without it the test stops here.
    ASSERT_EQ(geteuid(), 0u) << "taking other users' ids needs root, as in CI";
    constexpr unsigned Owner = 2001, Colleague = 2002, Team = 3000;
    const QByteArray shared = QFile::encodeName(folder.path(""));
    // The folder is the team's with mode 0770 and no setgid bit. Members reach it only through the
    // supplementary group Team.
    ASSERT_EQ(chown(shared.constData(), 0, Team), 0);
    ASSERT_EQ(chmod(shared.constData(), 0770), 0);
    const QString target = folder.write("equipo.tvk", "old");
    // The file belongs to Owner and the team with mode 0660, so the colleague may write it but
    // does not own it.
    ASSERT_EQ(chown(QFile::encodeName(target).constData(), Owner, Team), 0);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0660), 0);
    // The colleague saves first, then the owner, then the colleague again, so each can save after
    // the other.
    for (const unsigned user : { Colleague, Owner, Colleague }) {
        SCOPED_TRACE("saved by " + std::to_string(user));
        document.setBusinessName("by " + QString::number(user));
        // The save runs in a child process holding only the user's id and the Team group. The
        // parent's document already holds the same business name, so comparing the file with it
        // afterwards is valid.
        const int code = testutils::inChild([&] {
            if (!testutils::becomeUser(user, user, { Team }))
                return testutils::ChildFailed;
            dialogs.fileAnswers.push_back(target);
            try {
                document.Save();
            } catch (const EInOutError&) {
                return 1;
            }
            // Return codes: 0 saved and marked saved, 1 refused, 2 written but not marked saved,
            // and ChildFailed if the ids could not be taken.
            return document.IsSaved() ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << "1: refused; 2: not marked saved";
        EXPECT_EQ(testutils::readFile(target), TFileParse(&document).fileContents());
        struct stat status { };
        ASSERT_EQ(stat(QFile::encodeName(target).constData(), &status), 0);
        // On Linux, a file the colleague created anew in a folder without setgid would carry the
        // colleague's own uid and gid. These checks show the existing file kept its owner, group
        // and mode.
        EXPECT_EQ(status.st_uid, Owner);
        EXPECT_EQ(status.st_gid, Team);
        EXPECT_EQ(status.st_mode & 07777, 0660u);
    }
    // After three saves only the project is left, with no temporary or backup beside it.
    EXPECT_EQ(testutils::filesIn(folder.path("")), QStringList({ "equipo.tvk" }));
}
