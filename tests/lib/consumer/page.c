/* SPDX-License-Identifier: MIT */
/* Page PAGE of a gender, one name a line, through the C header. */
#include <ludrin2/ludrin2.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    char names[LUDRIN2_PAGE_SIZE];
    int status = ludrin2_page(LUDRIN2_MALE, (int32_t)atol(argc > 1 ? argv[1] : "0"), names,
                              sizeof names);
    if (status < 0) {
        fprintf(stderr, "%s\n", ludrin2_error_text(status));
        return 1;
    }
    fputs(names, stdout);
    return 0;
}
