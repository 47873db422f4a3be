// SPDX-License-Identifier: MIT
// ルドリン２'s names from C#, by P/Invoke over the C library, as a Unity or
// Godot (C#) project calls it: put libludrin2.so (ludrin2.dll on Windows)
// where the engine loads native plugins from, and this file beside your
// scripts. Text crosses as UTF-8 bytes, so nothing depends on the runtime's
// own string marshalling.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;

namespace Ludrin2
{
    public enum Gender { Male = 0, Female = 1, None = 2 }

    /// <summary>A refusal of the library: its LUDRIN2_E_* status and the status's words.</summary>
    public class LudrinException : Exception
    {
        public int Status { get; }
        public LudrinException(int status) : base(Native.ErrorText(status)) { Status = status; }
    }

    /// <summary>A name's place: its page and its cell, 0 to 31 in row order; prints as "12:C4".</summary>
    public struct Address
    {
        public int Page;
        public int Cell;
        public Address(int page, int cell) { Page = page; Cell = cell; }
        public override string ToString()
        {
            return Page + ":" + "ABCD"[Cell % 4] + (Cell / 4 + 1);
        }
    }

    internal static class Native
    {
        const string Library = "ludrin2";

        [DllImport(Library)] public static extern IntPtr ludrin2_version();
        [DllImport(Library)] public static extern int ludrin2_names_version();
        [DllImport(Library)] public static extern IntPtr ludrin2_error_text(int status);
        [DllImport(Library)] public static extern int ludrin2_name(int gender, int page, int cell, byte[] output, UIntPtr size);
        [DllImport(Library)] public static extern int ludrin2_page(int gender, int page, byte[] output, UIntPtr size);
        [DllImport(Library)] public static extern int ludrin2_reading(byte[] katakana, byte[] output, UIntPtr size);
        [DllImport(Library)]
        public static extern int ludrin2_where(int gender, byte[] name, int from, [Out] Address[] output,
                                               UIntPtr capacity, out UIntPtr written, out ulong count);

        public static string Utf8(IntPtr text)
        {
            int length = 0;
            while (Marshal.ReadByte(text, length) != 0) ++length;
            var bytes = new byte[length];
            Marshal.Copy(text, bytes, 0, length);
            return Encoding.UTF8.GetString(bytes);
        }

        public static string ErrorText(int status) { return Utf8(ludrin2_error_text(status)); }

        public static int Check(int status)
        {
            if (status < 0) throw new LudrinException(status);
            return status;
        }

        public static byte[] Text(string text)
        {
            var bytes = Encoding.UTF8.GetBytes(text);
            Array.Resize(ref bytes, bytes.Length + 1);  // the NUL
            return bytes;
        }
    }

    /// <summary>Page N of a gender gives the same 32 names in every 2.x.</summary>
    public static class Names
    {
        public const int Cells = 32;
        const int PageSize = 32 * 32 + 1;

        public static string Version { get { return Native.Utf8(Native.ludrin2_version()); } }
        public static int NamesVersion { get { return Native.ludrin2_names_version(); } }

        /// <summary>The 32 names of a page, row by row.</summary>
        public static string[] Page(int page, Gender gender = Gender.Male)
        {
            var output = new byte[PageSize];
            int length = Native.Check(Native.ludrin2_page((int)gender, page, output, (UIntPtr)output.Length));
            return Encoding.UTF8.GetString(output, 0, length - 1).Split('\n');
        }

        /// <summary>The name at a cell (0 to 31, row order) of a page.</summary>
        public static string Name(int page, int cell, Gender gender = Gender.Male)
        {
            var output = new byte[32];
            int length = Native.Check(Native.ludrin2_name((int)gender, page, cell, output, (UIntPtr)output.Length));
            return Encoding.UTF8.GetString(output, 0, length);
        }

        /// <summary>The Latin reading of a katakana name: "サユモソン" gives "Sayumoson".</summary>
        public static string Reading(string katakana)
        {
            var input = Native.Text(katakana);
            int length = Native.Check(Native.ludrin2_reading(input, null, UIntPtr.Zero));
            var output = new byte[length + 1];
            Native.Check(Native.ludrin2_reading(input, output, (UIntPtr)output.Length));
            return Encoding.UTF8.GetString(output, 0, length);
        }

        /// <summary>
        /// Where a whole name (kana or rōmaji) stands: its count over all pages, and
        /// up to <paramref name="limit"/> addresses from page <paramref name="from"/> on.
        /// </summary>
        public static List<Address> Where(string name, Gender gender, out ulong count, int from = 0, int limit = 5)
        {
            var output = new Address[Math.Max(limit, 1)];
            UIntPtr written;
            Native.Check(Native.ludrin2_where((int)gender, Native.Text(name), from, output, (UIntPtr)limit,
                                              out written, out count));
            var addresses = new List<Address>(output);
            addresses.RemoveRange((int)written, addresses.Count - (int)written);
            return addresses;
        }
    }
}
