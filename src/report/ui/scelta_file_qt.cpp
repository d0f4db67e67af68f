#include "report/ui/scelta_file_qt.h"

#include "report/scelta_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// "*.*" names every file, as on the systems these filters come from; Qt's own dialog would
// want a dot in the name. The filter box keeps showing the text as written.
void ogniNomeConStellaPuntoStella(QFileDialog& d)
{
    if (!d.nameFilters().join(u' ').contains(u"*.*"_s))
        return;
    d.setOption(QFileDialog::DontUseNativeDialog);
    auto* modello = d.findChild<QFileSystemModel*>();
    if (!modello)
        return;
    const auto applica = [modello] {
        QStringList modelli = modello->nameFilters();
        if (!modelli.contains(u"*.*"_s))
            return;
        for (QString& m : modelli)
            if (m == u"*.*"_s)
                m = u"*"_s;
        modello->setNameFilters(modelli);
    };
    applica();
    // The dialog sets the patterns of the filter chosen before it tells.
    QObject::connect(&d, &QFileDialog::filterSelected, modello, applica);
}

QString dialogoFile(const RichiestaFile& r)
{
    QString inizio = r.cartella;
    if (!r.nome.isEmpty())
        inizio = inizio.isEmpty() ? r.nome : QDir(inizio).filePath(r.nome);
    QFileDialog d(QApplication::activeWindow(), r.titolo, inizio, FiltroDialogo(r.filtro));
    if (r.salva) {
        d.setObjectName(u"SaveDialog"_s);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // The callers ask "Confermi riscrittura" themselves where it matters.
        d.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        d.setObjectName(u"OpenDialog"_s);
        // A folder picker that goes through a name takes one that does not exist.
        d.setFileMode(r.nomeLibero ? QFileDialog::AnyFile
                      : r.scelti   ? QFileDialog::ExistingFiles
                                   : QFileDialog::ExistingFile);
    }
    QCheckBox* casella = nullptr;
    if (!r.salva && r.solaLettura) {
        // Qt's own dialog, which takes one more control.
        d.setOption(QFileDialog::DontUseNativeDialog);
        casella = new QCheckBox(u"Apri in sola lettura"_s, &d);
        casella->setObjectName(u"CheckSolaLettura"_s);
        casella->setChecked(*r.solaLettura);
        if (auto* griglia = qobject_cast<QGridLayout*>(d.layout()))
            griglia->addWidget(casella, griglia->rowCount(), 0, 1, -1);
    }
    ogniNomeConStellaPuntoStella(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    if (casella)
        *r.solaLettura = casella->isChecked();
    if (!r.salva && r.scelti && !r.nomeLibero)
        *r.scelti = d.selectedFiles();
    return d.selectedFiles().first();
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
