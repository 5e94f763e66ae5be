// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/RuntimeError.h"

#include <new>
#include <system_error>

namespace zandrel {

// Each text is a string literal, so the view needs no owner and what() can hand out its data() as
// a C string; a text built at run time would break both.
std::string_view ErrorText(int number)
{
    switch (number) {
    case errInvalidCall: return "Argument ou appel de procédure incorrect";
    case errOutOfMemory: return "Mémoire insuffisante";
    case errBadFileNameOrNumber: return "Nom ou numéro de fichier incorrect";
    case errFileNotFound: return "Fichier introuvable";
    case errBadFileMode: return "Mode d'accès au fichier incorrect";
    case errFileAlreadyOpen: return "Fichier déjà ouvert";
    case errDeviceIO: return "Erreur d'entrée/sortie de périphérique";
    case errDiskFull: return "Disque plein";
    case errInputPastEnd: return "L'entrée dépasse la fin du fichier";
    case errDeviceUnavailable: return "Périphérique non disponible";
    case errPermissionDenied: return "Permission refusée";
    case errDiskNotReady: return "Disque non prêt";
    case errPathFileAccess: return "Erreur d'accès au chemin/fichier";
    case errPathNotFound: return "Chemin d'accès introuvable";
    // A number without a case still gets a text, so an error is never shown blank.
    default: return "Erreur définie par l'application ou par l'objet";
    }
}

RuntimeError::RuntimeError(int number)
    : number_(number)
    , text_(ErrorText(number))
{
}

RuntimeError CurrentError()
{
    try {
        // Throwing again without an operand lets the handlers below sort the current exception by
        // its type; with no exception being handled it would end the program through
        // std::terminate.
        throw;
    } catch (const RuntimeError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return RuntimeError(errOutOfMemory);
    } catch (const std::system_error&) {
        // std::filesystem::filesystem_error derives from std::system_error and lands here too: it
        // becomes 75 whatever code it carries.
        return RuntimeError(errPathFileAccess);
    } catch (...) {
        // Anything else is still a failure, and must never look like the
        // harmless "no window" error.
        return RuntimeError(errPathFileAccess);
    }
}

} // namespace zandrel
