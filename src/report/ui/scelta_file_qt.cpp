#include "report/ui/scelta_file_qt.h"

#include "report/scelta_file.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QString dialogoFile(const RichiestaFile& r)
{
    QString inizio = r.cartella;
    if (!r.nome.isEmpty())
        inizio = inizio.isEmpty() ? r.nome : QDir(inizio).filePath(r.nome);
    // The callers ask "Confermi riscrittura" themselves where it matters.
    const QFileDialog::Options opzioni =
        r.salva ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    QWidget* padre = QApplication::activeWindow();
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
    s.dialogoFile = &dialogoFile;
    s.dialogoCartella = &dialogoCartella;
    s.apriUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace report::ui
