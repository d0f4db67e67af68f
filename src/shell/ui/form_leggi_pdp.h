#pragma once

// The document model list: the print layouts of the parameters folder by kind, filtered by
// the features their names declare, with a preview of the current document.

#include "shell/modelli_documento.h"

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QWidget;

namespace shell::ui {

class ContrattoFinestra;
class GruppoRadio;

/// The model list's unit state.
struct StatoLeggiPdp {
    /// The model whose preview is shown.
    QString ModelloCorrente;
    /// The enlarged view; kept between openings.
    bool AnteprimaGrandeOk = false;
    /// The user confirmed a model.
    bool ModelloSceltoOk = false;
    /// The layout editor was opened.
    bool editorAperto = false;
};

StatoLeggiPdp& statoLeggiPdp();

class TFormLeggiPdp : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeggiPdp(QWidget* parent = nullptr);

    /// The first four kind captions (the document types' own names for sales documents).
    void impostaNomiTipi(const QStringList& nomi);
    void impostaTipo(TipoModello tipo);
    /// Lists the models of the chosen kind; with ricostruisci the features found are
    /// listed afresh (none ticked).
    void ElencaModelli(bool ricostruisci);
    /// Shows the preview of a model (folder and extension are ignored).
    void MostraAnteprimaModello(const QString& file);
    /// Normal or enlarged view by AnteprimaGrandeOk.
    void ImpostaVistaAnteprima();
    /// The full names listed, in order.
    QStringList nomiElencati() const { return m_listBoxLetto; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void cambiaTipo();
    void cambiaFiltro();
    void aggiornaTitoloAttributi();
    void adattaAltezzaAttributi();
    void selezionaNome(int indice);
    void aggiornaNavigazione();
    void conferma();
    void cancella();
    void modifica();
    void mostraImmagine();

    QGroupBox* m_groupBox2;
    QScrollArea* m_scrollBox1;
    QLabel* m_image1;
    QWidget* m_panelNavig;
    QPushButton* m_buttonPrec;
    QPushButton* m_buttonOk2;
    QPushButton* m_buttonRid;
    QPushButton* m_buttonSucc;
    QGroupBox* m_groupBox1;
    QListWidget* m_listBoxVis;
    QGroupBox* m_groupBox3;
    QListWidget* m_checkListBox1;
    QWidget* m_pannelloElenco;
    GruppoRadio* m_radioGroup1;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonAnnulla;
    QPushButton* m_buttonIngr;
    QPushButton* m_buttonMod;
    QPushButton* m_bitBtn5;
    QPushButton* m_jvXPButton1;
    QCheckBox* m_checkBox1;
    ContrattoFinestra* m_contratto;
    QStringList m_listBoxLetto;
    QPixmap m_immagine;
};

/// Lets the user pick the layout a document is printed with; the chosen model's name
/// (without folder and extension) after a confirmation, else file as it was given, also
/// when the document access check refuses.
QString ScegliModelloDocumento(const QString& file, bool altri);

}  // namespace shell::ui
