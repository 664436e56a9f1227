#pragma once
#include <QMainWindow>
#include <memory>

namespace Ui {
class TMainForm;
}

namespace prolis {

class Workspace;

// The main window: the menus over the workspace's processes, whose units
// outlive every calculation window.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(Workspace& workspace, QWidget* parent = nullptr);
    ~TMainForm() override;

    void FormCreate();
    void VypisClick();
    void EditaceClick();
    void NastaveniDBClick();
    void DopredneClick();
    void ZpetneClick();
    void PrubehSilyClick();
    void UlozitVypoctyClick();
    void OtevritVypoctyClick();
    void AboutClick();
    void KonecClick();

private:
    Workspace& m_workspace;
    std::unique_ptr<Ui::TMainForm> m_ui;
};

} // namespace prolis
