#include "docprint/ui/pdf_archiviati.h"

#include "base/file_parametri.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "docstore/archivio_doc.h"
#include "docstore/file_documento.h"
#include "docstore/tipi_documento.h"
#include "report/scelta_file.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

bool CopiaPdfInArchiviati(const QString& pdf, int tipo, int anno, int serie, int posizione)
{
    if (pdf.isEmpty() || !QFileInfo(pdf).isFile() || posizione <= 0)
        return false;
    report::DocumentoArchiviato d;
    d.sigla = docstore::SiglaTipoDoc(tipo);
    d.anno = anno;
    d.serie = docstore::LetteraSerie(serie);
    d.numeroArchivio = QString::number(docstore::NumArchivioDoc(tipo));
    d.numero = posizione;
    // No last PDF for the folder routine: its own copy would keep an older file of the same
    // name, while this one replaces it whole.
    QString cartella;
    if (!report::CartellaArchiviatiDoc(d, true, cartella)) {
        base::MostraErrore(u"Impossibile creare la cartella "_s + cartella);
        return false;
    }
    const QString copia = base::UnisciPercorso(cartella, base::NomeFileDaPercorso(pdf));
    if (!base::CopiaFile(pdf, copia)) {
        base::MostraErrore(u"Impossibile copiare il file "_s + pdf + u" in "_s + cartella);
        return false;
    }
    return true;
}

}  // namespace docprint::ui
