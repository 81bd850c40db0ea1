/*
 * Checks MessageDialog::build and WidgetPlatform::showMessage. It covers the title and icon for
 * each message type, the Turkish captions and their left-to-right layout, and the default button
 * and focus. It also covers the numbers returned for answers, and the font size and centring over
 * an owner. Layout and focus tests show the box and wait for it to be exposed or active, because
 * button positions and focus exist only after that.
 */
#include "kit/ui/MessageDialog.h"
#include "kit/ui/WidgetPlatform.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using kit::MessageDialog;
using kit::MessageRequest;
using kit::MsgDlgBtn;
using kit::MsgDlgType;

class TestMessageDialog : public QObject {
    Q_OBJECT
private slots:
    void titleAndIconByType_data();
    void titleAndIconByType();
    void turkishCaptionsInCodeOrder();
    void focusedButtonComesFirst();
    void onlyOkWithFocusOnYesKeepsOrder();
    void answersWithThePlatformNumbering_data();
    void answersWithThePlatformNumbering();
    void centredOnOwnerAtFontSize15();

private:
    // Sorting by x turns the list into on-screen left-to-right order, whatever order box.buttons()
    // gives.
    static QList<QPushButton*> buttonsOf(QMessageBox& box) {
        QList<QPushButton*> out;
        for (QAbstractButton* b : box.buttons())
            out << qobject_cast<QPushButton*>(b);
        std::sort(out.begin(), out.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        return out;
    }
    static QStringList captions(const QList<QPushButton*>& buttons) {
        QStringList out;
        for (auto* b : buttons)
            out << b->text();
        return out;
    }
};

void TestMessageDialog::titleAndIconByType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << 0 << "Uyarı" << int(QMessageBox::Warning);
    QTest::newRow("error") << 1 << "Hata" << int(QMessageBox::Critical);
    QTest::newRow("information") << 2 << "Bilgi" << int(QMessageBox::Information);
    QTest::newRow("confirmation") << 3 << "Soru" << int(QMessageBox::Question);
}

void TestMessageDialog::titleAndIconByType() {
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(int, icon);
    // The int column is cast straight to MsgDlgType; each row pairs it with the title and
    // QMessageBox icon the box must get.
    auto box = MessageDialog::build(
        {QStringLiteral("Metin"), MsgDlgType(type), {MsgDlgBtn::OK}, MsgDlgBtn::OK}, nullptr);
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(box->text(), QStringLiteral("Metin"));
}

void TestMessageDialog::turkishCaptionsInCodeOrder() {
    // The buttons are requested in the exact reverse of the expected on-screen order. This shows
    // that the layout keeps a fixed order of its own and ignores the request's.
    MessageRequest r{QStringLiteral("?"),
                     MsgDlgType::Confirmation,
                     {MsgDlgBtn::Help, MsgDlgBtn::YesToAll, MsgDlgBtn::NoToAll, MsgDlgBtn::Ignore,
                      MsgDlgBtn::Retry, MsgDlgBtn::Abort, MsgDlgBtn::Cancel, MsgDlgBtn::OK, MsgDlgBtn::No,
                      MsgDlgBtn::Yes},
                     MsgDlgBtn::Yes};
    auto box = MessageDialog::build(r, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(captions(buttonsOf(*box)), (QStringList{"Evet", "Hayır", "Tamam", "Vazgeç", "İptal", "Tekrar",
                                                     "Atla", "Tümüne Hayır", "Tümüne Evet", "Yardım"}));
}

void TestMessageDialog::focusedButtonComesFirst() {
    auto box = MessageDialog::build({QStringLiteral("Silinsin mi?"),
                                     MsgDlgType::Confirmation,
                                     {MsgDlgBtn::Yes, MsgDlgBtn::No},
                                     MsgDlgBtn::No},
                                    nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    const auto buttons = buttonsOf(*box);
    QCOMPARE(captions(buttons), (QStringList{"Evet", "Hayır"})); // laid out in code order
    QCOMPARE(box->defaultButton()->text(), QStringLiteral("Hayır"));
    QCOMPARE(QApplication::focusWidget(), box->defaultButton());
    // Hayır stands to the right of Evet, yet the focus chain goes from it to Evet, so moving on
    // from the focused default reaches the other button.
    QCOMPARE(buttons[1]->nextInFocusChain(), buttons[0]); // Hayır, then Evet
}

void TestMessageDialog::onlyOkWithFocusOnYesKeepsOrder() {
    // The requested focus, Yes, is not among the buttons, so the only button, OK, becomes default
    // and takes focus.
    auto box = MessageDialog::build(
        {QStringLiteral("Bilgi"), MsgDlgType::Information, {MsgDlgBtn::OK}, MsgDlgBtn::Yes}, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    const auto buttons = buttonsOf(*box);
    QCOMPARE(captions(buttons), QStringList{"Tamam"});
    QCOMPARE(box->defaultButton(), buttons[0]);
    QCOMPARE(QApplication::focusWidget(), buttons[0]);
}

void TestMessageDialog::answersWithThePlatformNumbering_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    // The expected results are the numbers showMessage returns: 6 for Evet and 7 for Hayır.
    QTest::newRow("Evet") << "Evet" << 6;
    QTest::newRow("Hayır") << "Hayır" << 7;
    QTest::newRow("Escape means Hayır when there is no Vazgeç") << "<esc>" << 7;
}

void TestMessageDialog::answersWithThePlatformNumbering() {
    QFETCH(QString, press);
    QFETCH(int, result);
    kit::WidgetPlatform platform;
    // showMessage blocks in a modal loop, so the press is queued to run inside that loop.
    // QTRY_VERIFY waits until the box is the active modal widget, and then the button whose
    // caption matches is clicked or Escape is sent.
    QTimer::singleShot(0, this, [press] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (press == QStringLiteral("<esc>")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press) b->click();
    });
    const int answer = platform.showMessage({QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"),
                                             MsgDlgType::Confirmation,
                                             {MsgDlgBtn::Yes, MsgDlgBtn::No},
                                             MsgDlgBtn::Yes});
    QCOMPARE(answer, result);
}

void TestMessageDialog::centredOnOwnerAtFontSize15() {
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    auto box = MessageDialog::build(
        {QStringLiteral("Sipariş gönderildi"), MsgDlgType::Information, {MsgDlgBtn::OK}, MsgDlgBtn::OK},
        &owner);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->font().pointSize(), 15);
    // Frame centres are compared, so the window frames count too; the two axes together may drift
    // by at most 4 pixels.
    const QPoint delta = box->frameGeometry().center() - owner.frameGeometry().center();
    QVERIFY2(delta.manhattanLength() <= 4,
             qPrintable(QStringLiteral("off centre by %1,%2").arg(delta.x()).arg(delta.y())));
}

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
