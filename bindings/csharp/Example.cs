// SPDX-License-Identifier: MIT
// The C# example: an NPC named from a save file's seed, then the library's
// conformance file checked line by line, and a refusal.
//   mono example.exe CONFORMANCE_FILE
using System;
using System.IO;
using System.Linq;
using Ludrin2;

static class Example
{
    static int Main(string[] args)
    {
        // A save file's seed picks a page and a cell: the same NPC name forever.
        uint seed = 0xC0FFEE;
        string npc = Names.Name((int)(seed >> 5), (int)(seed & 31), Gender.Female);
        Console.WriteLine("NPC: " + npc + " (" + Names.Reading(npc) + ")");

        int checks = 0, failures = 0;
        Action<bool, string> check = (ok, what) => {
            ++checks;
            if (!ok && ++failures <= 10) Console.WriteLine("FAIL " + what);
        };
        string[] lines = File.ReadAllLines(args[0]);
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i];
            if (line.Length == 0 || line[0] == '#') continue;
            string[] f = line.Split(' ');
            var gender = (Gender)Array.IndexOf(new[] { "male", "female", "none" }, f[1]);
            if (f[0] == "page")
            {
                string[] names = Names.Page(int.Parse(f[2]), gender);
                for (int row = 0; row < 8; ++row)
                    check(string.Join("\t", names.Skip(row * 4).Take(4)) == lines[i + 1 + row], line + " row " + (row + 1));
                i += 8;
            }
            else if (f[0] == "reading")
            {
                string[] address = f[2].Split(':');
                int cell = (address[1][0] - 'A') + 4 * (address[1][1] - '1');
                check(Names.Name(int.Parse(address[0]), cell, gender) == f[3], line);
                check(Names.Reading(f[3]) == f[4], line);
            }
            else if (f[0] == "where")
            {
                ulong count;
                var found = Names.Where(f[2], gender, out count, 0, f.Length - 4);
                check(count.ToString() == f[3], line);
                check(string.Join(" ", found) == string.Join(" ", f.Skip(4)), line);
            }
        }
        try
        {
            Names.Name(0, 32);
            check(false, "cell 32 is refused");
        }
        catch (LudrinException e)
        {
            check(e.Status == -2 && e.Message.Length > 0, "cell 32: " + e.Message);
        }
        check(Names.Version.StartsWith("2.") && Names.NamesVersion == 2, "versions");
        Console.WriteLine(checks + " checks, " + failures + " failed");
        return failures == 0 && checks > 1000 ? 0 : 1;
    }
}
