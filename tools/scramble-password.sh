#!/bin/sh
# scramble-password [alphabets-file]: prints the argument files' substitution
# form of the password on the first line of standard input, the form the
# library reads under "passwordstrong" and the other password keys. The
# alphabets are those the library reads: the file named, else
# share/ycommand/argfile-alphabets beside this tool's folder.
set -eu
alphabets=${1:-$(dirname "$0")/../share/ycommand/argfile-alphabets}
if [ ! -r "$alphabets" ]; then
    echo "scramble-password: cannot read the alphabets file $alphabets" >&2
    exit 1
fi
# Scrambles the line on standard input.
scramble() {
    # A last line without its line end is read as well.
    if ! IFS= read -r clear && [ -z "${clear:-}" ]; then
        echo "scramble-password: no password line on standard input" >&2
        exit 1
    fi
    printf '%s\n' "$clear" | LC_ALL=C awk -v file="$alphabets" '
    function refuse(text) { print "scramble-password: " text > "/dev/stderr"; exit 1 }
    BEGIN {
        while ((getline line < file) > 0)
            if (line != "" && substr(line, 1, 1) != "#") alphabet[count++] = line
        if (count != 16) refuse(file " does not hold 16 alphabets")
        for (i = 0; i < 16; ++i) if (length(alphabet[i]) != 92) refuse(file ": an alphabet does not hold 92 characters")
        # A stored character at position p of its alphabet reads as the character with code 32 + p.
        for (code = 32; code <= 123; ++code) position[sprintf("%c", code)] = code - 32
    }
    {
        if (length($0) < 1 || length($0) > 127) refuse("the password must hold 1 to 127 characters")
        stored = ""
        for (i = 0; i < length($0); ++i) {
            c = substr($0, i + 1, 1)
            if (!(c in position)) refuse("character " (i + 1) " of the password is none of the 92 from blank to {")
            stored = stored substr(alphabet[i % 16], position[c] + 1, 1)
        }
        print stored
    }'
}
# The shell cannot hold a NUL byte and would drop it: each one becomes another
# byte outside the range, so that it is refused in its place as they are.
head -n 1 | LC_ALL=C tr '\000' '\001' | scramble
