/*
 * Runs a modal file dialog and returns the chosen path, noting its folder for the next dialog.
 */
#include "app/LabFileDialog.h"

#include "app/LabFileFolder.h"
#include "labfile/LabFile.h"

#include <QFileDialog>

std::string chooseLabFileInDialog(bool save, LabFileFolder& folder) {
    QFileDialog dialog(nullptr, save ? "Save lab to file" : "Open lab file", folder.current(),
                       "Corvane labs (*.corvane)");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString(LabFile::kSuffix).mid(1));
    // A cancelled dialog leaves here before anything is remembered, so the next one opens in the
    // same place.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().first();
    folder.remember(chosen);
    return chosen.toStdString();
}
