/*
 * Supplies Qt-backed file and folder dialogs and a URL opener to the shared service table returned
 * by serviziFile(). dialogoFile reads a RichiestaFile and routes it: an open request with
 * solaLettura gets a widget-based dialog with an extra checkbox, one with nomeLibero gets a dialog
 * that accepts any name, one with scelti fills that list, and all others use Qt's static open or
 * save helpers. installaServiziFileQt stores these functions, so it has to run before callers
 * reach the services.
 */
#include "report/ui/scelta_file_qt.h"

#include "report/scelta_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// The open dialog with the box that opens the file read-only; Qt's own dialog, which takes
// one more control.
QString dialogoSolaLettura(const RichiestaFile& r, const QString& inizio, QWidget* padre)
{
    // The checkbox can only be added to Qt's widget-based dialog, so the native dialog is turned
    // off two lines below; a native dialog offers no layout to extend.
    QFileDialog d(padre, r.titolo, inizio, FiltroDialogo(r.filtro));
    d.setObjectName(u"OpenDialog"_s);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    auto* casella = new QCheckBox(u"Apri in sola lettura"_s, &d);
    casella->setObjectName(u"CheckSolaLettura"_s);
    // solaLettura is dereferenced here; dialogoFile only comes here when the pointer is set. The
    // box starts from the current value, which is written back only when the dialog is accepted.
    casella->setChecked(*r.solaLettura);
    // Puts the box on a new bottom row spanning every column (span -1); if the layout is not a
    // QGridLayout, the box is never placed in it.
    if (auto* griglia = qobject_cast<QGridLayout*>(d.layout()))
        griglia->addWidget(casella, griglia->rowCount(), 0, 1, -1);
    // Cancelling returns an empty string and leaves *solaLettura untouched, the same empty result
    // the static helpers give on cancel.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    *r.solaLettura = casella->isChecked();
    return d.selectedFiles().first();
}

// Qt's own open dialog refuses a name that does not exist; this one takes it, as the folder
// pickers that go through a name need.
QString dialogoNomeLibero(const RichiestaFile& r, const QString& inizio, QWidget* padre)
{
    QFileDialog d(padre, r.titolo, inizio, FiltroDialogo(r.filtro));
    d.setObjectName(u"OpenDialog"_s);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user type a path that does not exist yet, while AcceptOpen keeps it an open
    // dialog rather than a save dialog.
    d.setFileMode(QFileDialog::AnyFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

QString dialogoFile(const RichiestaFile& r)
{
    // The start path joins folder and name: folder "/dati" with name "a.pdf" gives "/dati/a.pdf";
    // an empty folder uses the name alone, and an empty name leaves the folder alone.
    QString inizio = r.cartella;
    if (!r.nome.isEmpty())
        inizio = inizio.isEmpty() ? r.nome : QDir(inizio).filePath(r.nome);
    // The callers ask "Confermi riscrittura" themselves where it matters.
    const QFileDialog::Options opzioni =
        r.salva ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    // The active window becomes the dialog's parent; it is null when no window of the application
    // is active.
    QWidget* padre = QApplication::activeWindow();
    // The checks run in order, so a request that sets several of solaLettura, nomeLibero and
    // scelti gets only the first matching dialog; none of the three applies to a save.
    if (!r.salva && r.solaLettura)
        return dialogoSolaLettura(r, inizio, padre);
    if (!r.salva && r.nomeLibero)
        return dialogoNomeLibero(r, inizio, padre);
    if (!r.salva && r.scelti) {
        *r.scelti = QFileDialog::getOpenFileNames(padre, r.titolo, inizio, FiltroDialogo(r.filtro));
        // value(0) gives an empty string when the list is empty on cancel, so this path returns
        // the same result as the single-file helpers.
        return r.scelti->value(0);
    }
    return r.salva ? QFileDialog::getSaveFileName(padre, r.titolo, inizio, FiltroDialogo(r.filtro),
                                                  nullptr, opzioni)
                   : QFileDialog::getOpenFileName(padre, r.titolo, inizio, FiltroDialogo(r.filtro),
                                                  nullptr, opzioni);
}

QString dialogoCartella(const QString& titolo, const QString& cartella)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titolo, cartella);
}

}  // namespace

void installaServiziFileQt()
{
    ServiziFile& s = serviziFile();
    // Overwrites whatever services were installed before; a second call just stores the same
    // functions again.
    s.dialogoFile = &dialogoFile;
    s.dialogoCartella = &dialogoCartella;
    s.apriUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace report::ui
