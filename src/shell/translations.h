// Qt's own texts (file dialogs, their errors, standard buttons) in Russian, whatever the
// system's locale: the rest of the program speaks Russian only.
#pragma once

class QCoreApplication;

namespace tarvena::shell {

// Loads Qt's Russian translations into the application; false when they are not installed
// (the dialogs then stay in English).
bool install_russian_translations(QCoreApplication& app);

}  // namespace tarvena::shell
