#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Tacilisreklam;
}
class ClientContext;
class RemoteCalls;

// The opening advertisements after the start-up: one at a time with its title and zoomable
// picture, paged with the buttons or the arrow keys ("i / n"), no wrap-around. A click on
// a picture with a tag closes with OK (the caller follows the tag); any other key or
// "Kapat" closes with Cancel.
class Tacilisreklam : public QDialog {
    Q_OBJECT
public:
    Tacilisreklam(QWidget* owner, ClientContext& context);
    ~Tacilisreklam() override;

    int adet = 0;   // advertisements, as the last load counted them
    int sirasi = 1; // the one shown (or coming), from 1
    QString arama;  // the tag of the advertisement whose load finished last

    void Ac();               // the first advertisement
    void REsimGoster(int i); // starts loading advertisement i
    bool isLoading() const;
    void Button1Click();    // previous
    void Button2Click();    // next
    void cxImage1Click();   // follow the tag
    void Button1xxxClick(); // "Kapat"

    // AcilisReklamGoster: with adet advertisements counted at the start-up, the window;
    // a tag chosen there is followed for the context's login record.
    static void Goster(QWidget* owner, ClientContext& context, int adet);

signals:
    void yuklendi(); // a load's completion has run

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sayacYaz();

    std::unique_ptr<Ui::Tacilisreklam> ui;
    RemoteCalls* m_calls; // closing the window cancels a load still running
    int m_gosterilen = 1; // the one whose picture the window shows
};
