#pragma once

// The page "Filconad/EDI" of the document printing dialog: the FILCONAD and EURITMO
// settings, the file of the current document and the commands over it.

#include "docprint/esporta_documenti.h"
#include "docstore/edi_esportazione.h"
#include "docstore/filconad_scrittura.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace docprint::ui {

/// The document the page works on.
struct DocumentoFilconad {
    int tipo = 1;
    int anno = 0;
    int serie = 0;
    int posizione = 0;
    QString testoNumero;  ///< TestoNumFattura of the document
};

/// What the page's buttons reach outside it; the defaults are the program's windows.
struct ServiziPaginaFilconad {
    std::function<QString(const QString& cartella, const QString& titolo)> scegliCartella;
    std::function<void(const QString& cartella)> apriCartella;
    std::function<void(const QString& titolo, const QString& file)> visualizzaFile;
    std::function<void()> datiEuritmo;
    std::function<void(int tipo, int serie)> listaTracciati;
    std::function<void()> storico;
};

class PaginaFilconad : public QWidget {
    Q_OBJECT
public:
    /// riempi false: the controls are filled (and a wrong stored layout type reported) only
    /// at RiempiSeServe, where the dialog shows a FILCONAD command.
    explicit PaginaFilconad(const DocumentoFilconad& documento, QWidget* parent = nullptr,
                            bool riempi = true);

    /// The current document changed.
    void impostaDocumento(const DocumentoFilconad& documento);
    /// Where the dialog's chosen document is read when the page shows or one of its buttons
    /// runs, so that the file named is the one of the document chosen since.
    void seguiDocumento(std::function<DocumentoFilconad()> documento)
    {
        m_documentoDialogo = std::move(documento);
    }
    ServiziPaginaFilconad& servizi() { return m_servizi; }

    /// The FILCONAD file of the current document.
    [[nodiscard]] QString fileFilconad() const;
    /// NomeBaseFilconad of the current document.
    [[nodiscard]] QString nomeBase() const;
    /// The stored settings as the FILCONAD writer takes them.
    [[nodiscard]] docstore::ParametriFilconad parametriFilconad() const;
    [[nodiscard]] const ParametriPaginaFilconad& parametri() const { return m_parametri; }

    /// Fills the controls from the stored settings (when a FILCONAD button shows).
    void CaricaPagina();
    /// CaricaPagina, unless the page was filled already.
    void RiempiSeServe();
    void AggiornaPaginaFilconad();
    void AbilitaParametriFilconad();
    void SalvaParametriFilconad();
    void AzzeraFileFilconad();
    void VisualizzaFileFilconad();
    /// "Crea Filconad", "Filconad": refused without a supplier code, else asks the dialog
    /// to run the preview that writes the file (richiestaFilconad).
    void Button_Fil1Click();
    /// The dialog ran the FILCONAD preview.
    void filconadEseguito();
    /// "Crea " + W of the page: shown where the dialog's own FILCONAD command is not.
    void impostaFil3Visibile(bool visibile);

signals:
    /// The dialog makes this page the current one.
    void attivaPagina();
    /// The dialog runs the preview with the FILCONAD export into file.
    void richiestaFilconad(const QString& file);
    /// "Email Filconad": the dialog mails the file (InviaEmailFilconad).
    void richiestaEmail(const QString& file);
    /// The file word W of the layout type and the hints the dialog's FILCONAD commands take.
    void testiComandi(const QString& parola, const QString& suggerimento,
                      const QString& suggerimentoEmail);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void costruisci();
    void collega();
    void caricaTipi();
    [[nodiscard]] int tipoScelto() const;
    [[nodiscard]] docstore::ParametriEdi parametriEdi() const;
    void documentoDelDialogo();

    DocumentoFilconad m_doc;
    std::function<DocumentoFilconad()> m_documentoDialogo;
    ParametriPaginaFilconad m_parametri;
    ServiziPaginaFilconad m_servizi;
    bool m_aggiorna = false;
    bool m_riempita = false;

    QCheckBox* m_CheckBox1 = nullptr;
    QCheckBox* m_CheckBox2 = nullptr;
    QCheckBox* m_CheckBox4 = nullptr;
    QCheckBox* m_CheckBox_PiuCod = nullptr;
    QCheckBox* m_CheckBox_QtaVal = nullptr;
    QCheckBox* m_CheckBox8d = nullptr;
    QCheckBox* m_CheckBox8o = nullptr;
    QGroupBox* m_GroupBox1 = nullptr;
    QLabel* m_Label9 = nullptr;
    QLineEdit* m_Edit2 = nullptr;
    QLabel* m_Label10 = nullptr;
    QLineEdit* m_Edit3 = nullptr;
    QLabel* m_Label11 = nullptr;
    QComboBox* m_ComboBox2 = nullptr;
    QLabel* m_Label12 = nullptr;
    QLabel* m_Label13 = nullptr;
    QLabel* m_Label15 = nullptr;
    QPushButton* m_BitBtn1 = nullptr;
    QPushButton* m_BitBtn4 = nullptr;
    QPushButton* m_BitBtn6 = nullptr;
    QPushButton* m_BitBtn7 = nullptr;
    QPushButton* m_BitBtn9 = nullptr;
    QPushButton* m_BitBtn10 = nullptr;
    QPushButton* m_BitBtn11 = nullptr;
    QPushButton* m_BitBtn12 = nullptr;
    QPushButton* m_BitBtn_DirServer = nullptr;
    QPushButton* m_JvXPButton9 = nullptr;
    QPushButton* m_Button_EmailFil1 = nullptr;
    QPushButton* m_Button_Fil3 = nullptr;
};

}  // namespace docprint::ui
