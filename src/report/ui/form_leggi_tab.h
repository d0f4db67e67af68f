#pragma once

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

    QGroupBox* GroupBox_Elenco;
    QListWidget* ListBox1;
    QCheckBox* CheckBox1;  // "Visualizza Anteprima"
    QPushButton* BitBtn1;
    QPushButton* JvXPButton1;
    QGroupBox* GroupBox_Anteprima;
    QTableWidget* StringGrid1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void conferma();
    void adattaColonne();

    std::unique_ptr<GrigliaWidget> m_griglia;
};

/// Lets the user choose a table of CartellaArchivi with the extension; true when chosen,
/// its full path in statoLeggiTab().TabellaScelta.
bool ScegliTabella(const QString& titolo, const QString& tabellaAttuale, const QString& estensione);

}  // namespace report::ui
