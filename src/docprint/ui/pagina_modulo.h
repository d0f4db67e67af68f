#pragma once

// Page "Modulo" of the document printing dialog: the six print modules of the type, the
// selected one, the modules printed in addition and the automatic-module switches.

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace docprint {
struct ParametriDocumento;
}

namespace docprint::ui {

class PaginaModulo : public QWidget {
    Q_OBJECT
public:
    explicit PaginaModulo(QWidget* parent = nullptr);

    /// The title of a layout file of the parameters folder (name with extension).
    std::function<QString(const QString& file)> titoloLayout;
    /// A layout file chosen for module k from the current name; empty when cancelled.
    std::function<QString(int modulo, const QString& attuale, bool elenco)> sfoglia;
    /// The layout editor on a file (name with extension), on the item under x, y (mm) when
    /// both are above 0.
    std::function<void(const QString& file, double x, double y)> modifica;
    /// "Default": the selection, names and mask become the type's and are saved.
    std::function<void()> salvaDefault;
    /// The name the selected module resolves to (automatic rules included).
    std::function<QString(int modulo)> nomeModulo;

    /// Names, default module (0 checks module 3) and the print-also mask (32 module 1 ... 1
    /// module 6).
    void impostaModuli(const std::array<QString, 6>& nomi, int predefinito, int maschera);
    /// The names alone; the selection stays.
    void impostaNomi(const std::array<QString, 6>& nomi);
    /// Which automatic rules the type has: deferred/immediate (invoices), withholding, a
    /// header datum naming the module.
    void impostaAutomatismi(bool differite, bool ritenuta, bool datoTestata);
    void impostaAccountPec(const QStringList& voci);

    [[nodiscard]] int ModuloSelezionato() const;
    [[nodiscard]] std::array<QString, 6> nomi() const;
    /// Visible and checked print-also boxes as a mask.
    [[nodiscard]] int mascheraStampaAnche() const;
    [[nodiscard]] bool disabilitaAutomatismi() const;
    [[nodiscard]] bool anteprimaPdf() const;
    [[nodiscard]] bool mostraDimensioneMax() const;
    void impostaDimensioneMax(bool si);
    /// As every job and preview starts: the names into the type's settings in memory, the
    /// data-size box into the shared value, so the refresh after the job puts them back.
    void conservaOpzioni(ParametriDocumento& p) const;
    [[nodiscard]] int contoMail() const;
    [[nodiscard]] bool aggiornaDatiAgg() const;
    [[nodiscard]] bool modificaRisposte() const;

    void SelezionaModulo(int k);
    void SfogliaClick();
    /// "Modifica", also from the preview with the point clicked there.
    void ModificaClick(double x = 0, double y = 0);
    void DefaultClick();
    /// The labels' titles from the layouts.
    void AggiornaEtichette();

protected:
    /// A click in a module's box selects that module.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void colora();
    void abilita();
    /// The layout file module k names, as its label keeps it in the hint.
    QString fileEtichetta(int k) const;

    std::array<QRadioButton*, 6> m_radio{};
    std::array<QLineEdit*, 6> m_edit{};
    std::array<QLabel*, 6> m_label{};
    std::array<QCheckBox*, 6> m_stampaAnche{};
    QButtonGroup* m_gruppo = nullptr;
    QPushButton* m_sfoglia = nullptr;
    QPushButton* m_modifica = nullptr;
    QPushButton* m_default = nullptr;
    QCheckBox* m_elenco = nullptr;
    QWidget* m_tpMail = nullptr;
    std::array<QRadioButton*, 3> m_mail{};
    QCheckBox* m_aggDtA = nullptr;
    QCheckBox* m_modRisp = nullptr;
    QLabel* m_13a = nullptr;
    QLabel* m_13b = nullptr;
    QLabel* m_13c = nullptr;
    QLabel* m_13d = nullptr;
    QCheckBox* m_disabilita = nullptr;
    QCheckBox* m_dimensione = nullptr;
    QCheckBox* m_anteprimaPdf = nullptr;
    bool m_differite = false;
};

}  // namespace docprint::ui
