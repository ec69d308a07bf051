#pragma once

#include <QString>

// Where the lab file dialogs open: the folder of the last lab saved or opened in this run,
// else the user's documents folder.
class LabFileFolder {
  public:
    // The folder to open in; the documents folder is made when it is missing.
    QString current() const;
    // Takes note of the folder of a lab file the user chose.
    void remember(const QString& file);

  private:
    QString last_; // empty until a lab was chosen
};
