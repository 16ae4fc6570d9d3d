#pragma once

// What the small windows of the report output are put together from.

#include <QDialog>

#include <functional>

class QFormLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kesta {

class Site;

/// Runs what a button does, and shows the failure if it fails.
void attempt(const Site& site, const std::function<void()>& action);

/// True unless the file exists and the user wants to keep it.
bool mayReplace(const Site& site, const QString& path);

/// "\<" in the caption marks the access key.
QPushButton* makeButton(const QString& name, const QString& caption, const QString& iconName = {});
QRadioButton* makeOption(const QString& caption, bool chosen = false);

/// Adds the choice between all pages and a range. The box it returns is enabled while the range is chosen, and then
/// starts with `offered`.
QLineEdit* addPageScope(QFormLayout& form, const QString& rangeCaption, const QString& hint, int digits,
                        const QString& offered = {});

/// A window with contents over a confirming and a cancelling button, which Enter and Escape press.
class SmallDialog : public QDialog {
public:
    SmallDialog(QWidget* parent, const QString& name, const QString& title);

    /// `confirm` closes the window unless `onConfirm` is set.
    void compose(QLayout* contents, QPushButton* confirm, QPushButton* cancel);
    /// Waits until the window closes; true if it was confirmed.
    bool ask();

    std::function<void()> onConfirm;
};

} // namespace kesta
