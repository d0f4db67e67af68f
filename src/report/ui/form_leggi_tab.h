#pragma once

// " Elenco Tabelle": the chooser of a shared lookup table, with a preview of its rows.

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace report::ui {

class GrigliaWidget;

/// The table chooser's state of this run.
struct StatoLeggiTab {
    QString TabellaScelta;      // in: the current table file; out: the chosen one
    QString NomeTabellaScelta;  // base name selected in the list
    QString EstensioneTabelle;  // upper case
    bool TabellaSceltaOk = false;
};

StatoLeggiTab& statoLeggiTab();

/// " Elenco Tabelle": the lookup tables of the shared table folder with a preview.
class TFormLeggiTab : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeggiTab(QWidget* parent = nullptr);
    ~TFormLeggiTab() override;

    void ElencoTabelle();
    void SelezionaTabella(const QString& nome);
    void AnteprimaTabella(const QString& nome);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void conferma();
    void adattaColonne();

    std::unique_ptr<GrigliaWidget> m_griglia;
    QGroupBox* m_groupBoxElenco = nullptr;
    QListWidget* m_listBox1 = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QPushButton* m_jvXPButton1 = nullptr;
    QGroupBox* m_groupBoxAnteprima = nullptr;
    QTableWidget* m_stringGrid1 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
};

/// Lets the user choose a table of CartellaArchivi with the extension; true when chosen,
/// its full path in statoLeggiTab().TabellaScelta.
bool ScegliTabella(const QString& titolo, const QString& tabellaAttuale, const QString& estensione);

}  // namespace report::ui
