// SPDX-License-Identifier: MIT
// test_settings.cpp: what the window remembers between starts, and where its file dialogs start and save.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "dictionary_dir.h"
#include "scratch_data.h"
#include "tgamepanel.h"
#include "uzorvanta.h"

namespace {

// Runs `action`; the first file dialog it opens is handed to `answer`, which
// accepts or rejects it. Returns the folder the dialog opened in.
QString answeringDialog(const std::function<void(QFileDialog*)>& answer, const std::function<void()>& action)
{
    QString folder;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        folder = dialog->directory().absolutePath();
        answer(dialog);
    });
    timer.start();
    action();
    timer.stop();
    return folder;
}

// Types `name` into the dialog's file name box and takes it, as Enter would.
void typeName(QFileDialog* dialog, const QString& name)
{
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(box);
    box->setText(name);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void settingsSurviveARestart();
    void fileDialogsStartWhereTheUserWas();

private:
    std::optional<DictionaryDir> dictionary_;
};

void TestSettings::initTestCase()
{
    dictionary_.emplace(DictionaryDir::lines({"КОТЫ", "ТЫ", "КОТ"}));
    // The test's own scope: the user's settings are never read nor written.
    QVERIFY(TForm1::settingsFile().contains(QStringLiteral("qttest")));
}

void TestSettings::init()
{
    forgetSavedGames();
}

void TestSettings::cleanupTestCase()
{
    dictionary_.reset();
}

void TestSettings::settingsSurviveARestart()
{
    QPoint place;
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The defaults of a first start.
        QVERIFY(form.CheckBox1->isChecked());
        QVERIFY(!form.GamePanel->SortByAdvice->isChecked());
        QCOMPARE(form.adviceBudgetMs, 2000);
        QCOMPARE(form.GamePanel->ThinkTime->currentText(), QStringLiteral("2 с"));
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        form.GamePanel->ThinkTime->setCurrentIndex(form.GamePanel->ThinkTime->findText(QStringLiteral("пока я не сыграю")));
        QCOMPARE(form.adviceBudgetMs, 0);
        QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(form.GamePanel->SortByAdvice->isChecked());
        form.move(form.pos() + QPoint(37, 23));
        place = form.pos();
        QVERIFY(form.close());
    }
    TForm1 form;
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(form.GamePanel->SortByAdvice->isChecked());
    QVERIFY(form.isSortByAdvice());
    QCOMPARE(form.adviceBudgetMs, 0);
    QCOMPARE(form.GamePanel->ThinkTime->currentText(), QStringLiteral("пока я не сыграю"));
    // The new game of a restart follows the box: a start word, not an empty board.
    QVERIFY(form.game() == zorvanta::Game(zorvanta::StartOfNewGame(false)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), place);
}

void TestSettings::fileDialogsStartWhereTheUserWas()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString firstFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const auto reject = [](QFileDialog* dialog) { dialog->reject(); };

    // A first start opens in the documents folder, or home when there is none.
    QCOMPARE(answeringDialog(reject, [&] { form.OpenGame(); }), QDir(firstFolder).absolutePath());

    // A name without a suffix gets the one the filter shows.
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    answeringDialog([&](QFileDialog* d) { typeName(d, folder + QStringLiteral("/saved1")); }, [&] { form.SaveGameAs(); });
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/saved1.txt")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/saved1")));

    // Both dialogs start where the last file went.
    QCOMPARE(answeringDialog(reject, [&] { form.OpenGame(); }), folder);
    QCOMPARE(answeringDialog(reject, [&] { form.SaveGameAs(); }), folder);

    // A folder since removed is never offered.
    QVERIFY(dir.remove());
    QCOMPARE(answeringDialog(reject, [&] { form.OpenGame(); }), QDir(firstFolder).absolutePath());
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
