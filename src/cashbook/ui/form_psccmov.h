#pragma once

// The movement-code chooser: the active account's codes in two read-only grids.

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;
class QTableWidget;

namespace cashbook::ui {

/// Unit state of the code choice.
struct StatoSceltaCodice {
    /// Description of the last code chosen; empty after a group pattern.
    QString DescrizioneCodiceScelto;
    /// The tree of groups for a choice: the chosen group path back, false when none was
    /// chosen. Empty until the groups of codes are built: groups are then never active.
    std::function<bool(QString& percorso)> alberoGruppi;
};

StatoSceltaCodice& statoSceltaCodice();

/// Groups of codes are active for the active account's codes.
bool GruppiCodiciAttivi();
/// The code chooser the movement-code setting asks for; true when a code came back.
bool ScegliCodice(bool pulsanteEditor, bool pulsanteGruppi, bool schema, QString& codice);
bool ScegliCodiceGruppo(bool pulsanteEditor, bool ripiego, bool schema, QString& codice);
bool ScegliCodiceTabella(bool pulsanteEditor, bool pulsanteGruppi, bool schema, QString& codice);

/// "Scelta": the codes of the active account in two read-only grids.
class TFormpScCmov : public QDialog {
    Q_OBJECT
public:
    explicit TFormpScCmov(bool pulsanteEditor, bool pulsanteGruppi, QWidget* parent = nullptr);

    /// Loads the active account's codes into the two grids.
    void caricaCodici();
    QTableWidget* grigliaEntrate() const { return m_entrate; }
    QTableWidget* grigliaUscite() const { return m_uscite; }
    QTableWidget* ultimaGriglia() const { return m_ultima; }
    bool scelto() const { return m_scelto; }
    /// A group was chosen in the tree; its path is the groups window's PercorsoGruppo.
    bool gruppoScelto() const { return m_gruppoScelto; }

    void BitBtn1Click();
    void BitBtn4Click();
    void Button_GrpClick();
    void Button_trovEClick();  // phrase search "nelle entrate"
    void Button_succEClick();
    void Button_trovUClick();  // phrase search "nelle uscite"
    void Button_succUClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void larghezze();
    /// The two grids share the height by their numbers of codes.
    void altezze();
    void cercaFrase(QTableWidget* griglia, bool chiedi);
    void dimenticaTrovata();

    QTableWidget* m_entrate;
    QTableWidget* m_uscite;
    QTableWidget* m_ultima;
    QTableWidget* m_trovata = nullptr;  // the grid of the found cell
    QPushButton* m_succE = nullptr;
    QPushButton* m_succU = nullptr;
    bool m_scelto = false;
    bool m_gruppoScelto = false;
    int m_righeEntrate = 0;
    int m_righeUscite = 0;
};

}  // namespace cashbook::ui
