#pragma once

#include "archive/archivio_fixture.h"
#include "archive/elementi.h"
#include "archive/foto.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <memory>

namespace catalogotest {

/// An articles archive of ten fields (code, barcode, description, unit, VAT, five prices)
/// in the archives of the run, with no element yet.
class CatalogoTest : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        auto arc =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, QStringLiteral("ARTICOLI"));
        arc->NUMARCH = 1;
        arc->DAT.TipoArchArticoliOk = true;
        archiviotest::impostaCampi(*arc, {{"Codice", 10},
                                          {"Codice a barre", 13},
                                          {"Descrizione", 40},
                                          {"Unita", 3},
                                          {"Iva", 3},
                                          {"Listino 1", 10},
                                          {"Listino 2", 10},
                                          {"Listino 3", 10},
                                          {"Listino 4", 10},
                                          {"Listino 5", 10}});
        for (int n = 1; n <= 10; ++n)
            arc->NomeCampiDef3[std::size_t(n)] = arc->DatiCampi[std::size_t(n)].NomeCampo;
        archive::RicalcolaMappaCampi(*arc);
        m_arc = arc.get();
        archive::statoArchivi().ArchArticoli = std::move(arc);
    }

    /// Appends an element whose fields are the given texts (1 to 10), selected or not; the
    /// first one becomes the current element.
    archive::ELEM* aggiungi(const QStringList& campi, bool selezionato = true)
    {
        archive::ELEM* e = archive::newElement(*m_arc);
        e->CodiceInt = ++m_codice;
        archive::REC_254 r;
        archive::AzzeraTestoRecord(r, true);
        for (int n = 0; n < campi.size(); ++n)
            archive::ScriviCampoNum(r, campi[n], m_arc, n + 1);
        archive::ImpostaTestoElemento(e, r);
        e->ValidoSel = selezionato;
        archive::linkAfter(*m_arc, archive::UltimoElemento(m_arc->PE), e);
        if (!m_arc->PElemtr)
            m_arc->PElemtr = e;
        return e;
    }

    /// n selected articles "A001".."Annn", "Articolo 1".., price "12,50".
    void aggiungiArticoli(int n)
    {
        for (int i = 1; i <= n; ++i)
            aggiungi({QStringLiteral("A%1").arg(i, 3, 10, QChar(u'0')), QString(),
                      QStringLiteral("Articolo %1").arg(i), QString(), QString(),
                      QStringLiteral("12,50")});
    }

    /// Writes a JPEG of that size and colour as the element's photo.
    void scriviFoto(const archive::ELEM* e, QSize dimensioni, Qt::GlobalColor colore,
                    bool seconda = false)
    {
        const QString file = archive::NomeFileFoto(*m_arc, e, seconda);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage foto(dimensioni, QImage::Format_RGB32);
        foto.fill(colore);
        ASSERT_TRUE(foto.save(file, "JPG")) << file.toStdString();
    }

    archive::RecArchivio* m_arc = nullptr;
    int m_codice = 0;
};

}  // namespace catalogotest
