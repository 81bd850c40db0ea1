#include "kit/ui/UpperLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using kit::UpperLineEdit;

namespace {
// QTest::keyClicks sends each character as Latin-1 and so loses ş, ğ and ı; this sends
// the character itself as the key text, as a keyboard with a Turkish layout does.
void type(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Opens up what the drop test needs: the cursor to aim at, and the drop handler to call
// directly, as no real drag is under way.
class Edit : public UpperLineEdit {
public:
    using UpperLineEdit::cursorRect;
    using UpperLineEdit::dropEvent;
};
} // namespace

class TestUpperLineEdit : public QObject {
    Q_OBJECT
private slots:
    void typingIsUpperCase_data();
    void typingIsUpperCase();
    void typingInTheMiddleKeepsCursorAndUndo();
    void setTextIsLeftAlone();
    void pastedAndDroppedTextIsUpperCase_data();
    void pastedAndDroppedTextIsUpperCase();
};

void TestUpperLineEdit::typingIsUpperCase_data() {
    QTest::addColumn<bool>("turkish");
    QTest::addColumn<int>("echo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Turkish") << true << int(QLineEdit::Normal) << "şifre i"
                             << "ŞİFRE İ";
    QTest::newRow("Turkish password") << true << int(QLineEdit::Password) << "ığüşöç iI"
                                      << "IĞÜŞÖÇ İI";
    // User names, passwords and part codes are kept in Latin capitals: i gives I.
    QTest::newRow("Latin") << false << int(QLineEdit::Normal) << "bayi filtre"
                           << "BAYI FILTRE";
    QTest::newRow("Latin password") << false << int(QLineEdit::Password) << "kelvar1 ışöi"
                                    << "KELVAR1 IŞÖI";
}

void TestUpperLineEdit::typingIsUpperCase() {
    QFETCH(bool, turkish);
    QFETCH(int, echo);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    UpperLineEdit edit;
    edit.setTurkishCase(turkish);
    edit.setEchoMode(QLineEdit::EchoMode(echo));
    type(&edit, typed);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.cursorPosition(), shown.size());
}

void TestUpperLineEdit::typingInTheMiddleKeepsCursorAndUndo() {
    UpperLineEdit edit;
    QTest::keyClicks(&edit, "ab");
    edit.setCursorPosition(1);
    type(&edit, QStringLiteral("i"));
    QCOMPARE(edit.text(), QStringLiteral("AİB"));
    QCOMPARE(edit.cursorPosition(), 2);
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("AB"));
}

void TestUpperLineEdit::setTextIsLeftAlone() {
    UpperLineEdit edit;
    edit.setText(QStringLiteral("kayıtlı değer"));
    QCOMPARE(edit.text(), QStringLiteral("kayıtlı değer"));
}

void TestUpperLineEdit::pastedAndDroppedTextIsUpperCase_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("shortcut") << "shortcut";
    QTest::newRow("context menu") << "menu";
    QTest::newRow("drop") << "drop";
}

void TestUpperLineEdit::pastedAndDroppedTextIsUpperCase() {
    QFETCH(QString, way);
    Edit edit;
    edit.setText(QStringLiteral("ab"));
    edit.setCursorPosition(1);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QString lower = QStringLiteral("çiğ ı");
    QGuiApplication::clipboard()->setText(lower);

    if (way == "shortcut") {
        QTest::keySequence(&edit, QKeySequence::Paste);
    } else if (way == "menu") {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&edit, &menuEvent);
        auto* menu = edit.findChild<QMenu*>();
        QVERIFY(menu);
        // Qt 6.4 names no menu action; the paste entry is the one showing the paste shortcut.
        const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().endsWith(u'\t' + shortcut)) paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else {
        QMimeData data;
        data.setText(lower);
        // Dropped just after the "A": the drop point decides the cursor.
        const QRect before = edit.cursorRect();
        const QPoint at(before.center().x(), edit.height() / 2);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        edit.dropEvent(&drop);
        QVERIFY(drop.isAccepted());
    }
    QCOMPARE(edit.text(), QStringLiteral("aÇİĞ Ib"));
    QCOMPARE(edit.cursorPosition(), 1 + lower.size());
}

QTEST_MAIN(TestUpperLineEdit)
#include "tst_upperlineedit.moc"
