#pragma once

// The document-archive record viewer: the key, header or row records of one archive, with
// the file's size check and a search.

#include "shell/archivio_documenti.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace shell::ui {

class GruppoRadio;

/// The viewer's unit state.
struct StatoLogDoc {
    /// The report column string of the viewer's print, kept while the program runs.
    QString ColonneStampaLogDoc;
};

StatoLogDoc& statoLogDoc();

class TFormLogDoc : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogDoc(QWidget* parent = nullptr);

    /// The year shown at opening; the series is "A".
    void prepara(int anno);
    /// "Visualizza": makes the chosen type, year and series the store's current ones and
    /// loads the chosen kind of record.
    void visualizza();
    /// The search of the bottom panel; all rows with mostraTutto.
    void FiltraLogDoc(bool mostraTutto);
    /// The rows shown.
    std::vector<RigaLogDoc> righeMostrate() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TipoRecordDoc tipoRecord() const;
    void carica(TipoRecordDoc tipo);
    void mostraRighe(const std::vector<RigaLogDoc>& righe);
    void impostaLarghezze();
    void stampa();

    GruppoRadio* m_radioGroup2;
    GruppoRadio* m_radioGroup1;
    GruppoRadio* m_radioGroup3;
    QSpinBox* m_spinEdit2;
    QCheckBox* m_checkBox1;
    QSpinBox* m_spinEdit1;
    QCheckBox* m_checkBox2Cp;
    QPushButton* m_bitBtn1;
    QLabel* m_label4;
    QTableWidget* m_stringGrid1Vis;
    QLineEdit* m_editCerca1;
    QLineEdit* m_editCerca2;
    QLineEdit* m_editCerca3;
    QPushButton* m_buttonRic;
    QPushButton* m_jvXPButton1;
    QPushButton* m_buttonStampa;
    QPushButton* m_buttonChiudi;
    TipoRecordDoc m_tipoCaricato = TipoRecordDoc::Dettaglio;
    /// The full copy of the rows loaded; the search shows a part of it.
    std::vector<RigaLogDoc> m_letto;
};

/// Opens the viewer on the working year; the store's type, year, series and number are
/// put back when it closes.
void VisualizzaRecordDocumenti();

}  // namespace shell::ui
