/* SPDX-License-Identifier: MIT */
/* The conformance file through the C interface, from C itself: every page,
 * reading and address it pins. */
#include <ludrin2/ludrin2.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Reads the file line by line and compares what the C functions answer with what each entry says.
   A page entry opens a block of eight rows, which are gathered over the following turns of the
   loop and compared once the last has come; reading and where entries are settled on their own
   line. Mismatches go through fail into this counter, which decides the exit status together with
   the number of checks made. */
static int failures = 0;

static void fail(int line, const char* what, const char* want, const char* got) {
    /* Every failure is counted, but only the first ten are printed. */
    if (++failures <= 10) printf("FAIL line %d, %s: want %s, got %s\n", line, what, want, got);
}

/* The position in the list is the enum value. An unknown word returns 0 and leaves the gender as
   it was. */
static int gender_of(const char* text, ludrin2_gender* gender) {
    static const char* const names[] = {"male", "female", "none"};
    for (int i = 0; i < 3; ++i) {
        if (strcmp(text, names[i]) == 0) {
            *gender = (ludrin2_gender)i;
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s CONFORMANCE_FILE\n", argv[0]);
        /* 2 means the checks never started; failed checks exit with 1. */
        return 2;
    }
    FILE* file = fopen(argv[1], "r");
    if (file == NULL) {
        perror(argv[1]);
        return 2;
    }
    char line[4096], rows[LUDRIN2_PAGE_SIZE] = "", got[LUDRIN2_PAGE_SIZE];
    /* row counts the rows read of an open page. 8 means none is open, so the first line is read as
       an entry. */
    int number = 0, row = 8, checks = 0, page_line = 0;
    ludrin2_gender gender = LUDRIN2_MALE;
    long page = 0;
    while (fgets(line, sizeof line, file) != NULL) {
        ++number;
        /* strcspn gives the whole length when there is no line break, so a last line without one
           is left intact. */
        line[strcspn(line, "\n")] = '\0';
        if (line[0] == '#' || line[0] == '\0') continue;
        if (row < 8) { /* a row of the page above: tabs become the page's line breaks */
            for (char* c = line; *c != '\0'; ++c) {
                if (*c == '\t') *c = '\n';
            }
            strcat(rows, line);
            strcat(rows, "\n");
            if (++row == 8) {
                /* After eight rows the text has the form ludrin2_page writes, one name a line. A
                   refusal ends the test before the comparison. */
                if (ludrin2_page(gender, (int32_t)page, got, sizeof got) < 0 ||
                    strcmp(rows, got) != 0)
                    fail(page_line, "page", rows, got);
                ++checks;
            }
            continue;
        }
        char kind[16], gender_text[16], text[256], fourth[256];
        /* Each width is one less than its array, leaving room for the NUL. A page entry has just
           three fields. */
        int fields = sscanf(line, "%15s %15s %255s %255s", kind, gender_text, text, fourth);
        if (fields < 3 || !gender_of(gender_text, &gender)) {
            fail(number, "the line", "a page, reading or where line", line);
            continue;
        }
        if (strcmp(kind, "page") == 0) {
            page = strtol(text, NULL, 10);
            row = 0;
            rows[0] = '\0';
            page_line = number;
        } else if (strcmp(kind, "reading") == 0) {
            char reading[256], name[LUDRIN2_NAME_SIZE], romaji[256];
            ludrin2_address address;
            /* Skips the four fields already read and takes the fifth. */
            sscanf(line, "%*s %*s %*s %*s %255s", reading);
            if (ludrin2_parse_address(text, &address) != LUDRIN2_OK) {
                fail(number, "address", text, "a refusal");
                continue;
            }
            if (ludrin2_name(gender, address.page, address.cell, name, sizeof name) < 0 ||
                strcmp(name, fourth) != 0)
                fail(number, "name", fourth, name);
            /* Reads the name from the file, not the one just returned, so a wrong name does not
               spoil this check too. */
            if (ludrin2_reading(fourth, romaji, sizeof romaji) < 0 || strcmp(romaji, reading) != 0)
                fail(number, "reading", reading, romaji);
            checks += 2;
        } else if (strcmp(kind, "where") == 0) {
            ludrin2_address found[8];
            size_t written = 0;
            uint64_t count = 0;
            char want[1024], have[1024];
            /* want: "COUNT ADDRESS..." as the line has them */
            const char* rest = strstr(line, fourth);
            snprintf(want, sizeof want, "%s", rest);
            int n = 0;
            /* Each space stands before one address, so "5 0:A1 3:B2" asks for two, though the
               count is 5. */
            for (const char* c = rest; *c != '\0'; ++c) n += *c == ' ';
            if (ludrin2_where(gender, text, 0, found, (size_t)n, &written, &count) != LUDRIN2_OK) {
                fail(number, "where", want, "a refusal");
                continue;
            }
            int used = snprintf(have, sizeof have, "%llu", (unsigned long long)count);
            for (size_t i = 0; i < written; ++i) {
                char address[LUDRIN2_ADDRESS_SIZE];
                ludrin2_format_address(found[i], address, sizeof address);
                /* used is the length so far; each address is added after a space, which rebuilds
                   the line's own spacing. */
                used += snprintf(have + used, sizeof have - (size_t)used, " %s", address);
            }
            if (strcmp(want, have) != 0) fail(number, "where", want, have);
            ++checks;
        } else {
            fail(number, "the line", "a page, reading or where line", line);
        }
    }
    fclose(file);
    printf("%d checks, %d failed\n", checks, failures);
    /* A file that led to no check at all fails as well. */
    return failures == 0 && checks > 0 ? 0 : 1;
}
