#pragma once

#include "platform/core/modules.h"

#include <sodium.h>

namespace kesta {

#define KESTA_PASSWORD_FUNCTIONS(F)                                                                                    \
    F(crypto_pwhash_str_alg)                                                                                           \
    F(crypto_pwhash_str_verify)                                                                                        \
    F(crypto_secretbox_easy)                                                                                           \
    F(crypto_secretbox_open_easy)                                                                                      \
    F(randombytes_buf)                                                                                                 \
    F(sodium_init)

/// The library of password hashes and sealed secrets. Only the passwords' module links it, so that the program
/// starts without it and loads it with the first password or secret.
KESTA_FUNCTION_TABLE(PasswordLibrary, KESTA_PASSWORD_FUNCTIONS)

/// Throws an Error when the module is not there.
inline const PasswordLibrary& passwordLibrary()
{
    return libraryTable<PasswordLibrary>("kesta-passwords", "kestaPasswordLibrary");
}

} // namespace kesta
