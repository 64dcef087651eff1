using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace VarurIzorov
{
    // A POST body and its headers: URL-encoded while the form holds only text fields, multipart
    // with a random 40-character boundary once it holds a file.
    public sealed class WWWForm
    {
        static readonly byte[] kPngSignature = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

        List<byte[]> formData = new List<byte[]>();
        List<string> fieldNames = new List<string>();
        List<string> fileNames = new List<string>();
        List<string> types = new List<string>();
        byte[] boundary = new byte[40];
        bool containsFiles;

        public WWWForm()
        {
            // Letters and digits, each with equal chance, from the engine's generator: seeding it
            // repeats the boundaries.
            for (int i = 0; i < boundary.Length; i++)
            {
                int r = Random.Range(48, 110);
                if (r > 57)
                    r += 7;
                if (r > 90)
                    r += 6;
                boundary[i] = (byte)r;
            }
        }

        public void AddField(string fieldName, string value) { AddField(fieldName, value, Encoding.UTF8); }

        public void AddField(string fieldName, string value, Encoding e)
        {
            fieldNames.Add(fieldName);
            fileNames.Add(null);
            formData.Add(e.GetBytes(value));
            types.Add("text/plain; charset=\"" + e.WebName + "\"");
        }

        public void AddField(string fieldName, int i) { AddField(fieldName, i.ToString()); }

        public void AddBinaryData(string fieldName, byte[] contents) { AddBinaryData(fieldName, contents, null, null); }

        public void AddBinaryData(string fieldName, byte[] contents, string fileName)
        {
            AddBinaryData(fieldName, contents, fileName, null);
        }

        public void AddBinaryData(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            containsFiles = true;
            bool isPng = contents.Length > 8;
            for (int i = 0; isPng && i < 8; i++)
                isPng = contents[i] == kPngSignature[i];
            if (fileName == null)
                fileName = fieldName + (isPng ? ".png" : ".dat");
            if (mimeType == null)
                mimeType = isPng ? "image/png" : "application/octet-stream";
            fieldNames.Add(fieldName);
            fileNames.Add(fileName);
            formData.Add(contents);
            types.Add(mimeType);
        }

        public Hashtable headers
        {
            get {
                Hashtable table = new Hashtable();
                if (containsFiles)
                    table["Content-Type"] =
                        "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundary) + "\"";
                else
                    table["Content-Type"] = "application/x-www-form-urlencoded";
                return table;
            }
        }

        public byte[] data
        {
            get {
                return containsFiles ? MultipartData() : UrlEncodedData();
            }
        }

        byte[] MultipartData()
        {
            byte[] dashes = Encoding.ASCII.GetBytes("--");
            byte[] crlf = Encoding.ASCII.GetBytes("\r\n");
            byte[] contentType = Encoding.ASCII.GetBytes("Content-Type: ");
            byte[] disposition = Encoding.ASCII.GetBytes("Content-Disposition: form-data; name=\"");
            byte[] quote = Encoding.ASCII.GetBytes("\"");
            byte[] fileNameStart = Encoding.ASCII.GetBytes("; filename=\"");
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < formData.Count; i++)
                {
                    Write(stream, crlf, dashes, boundary, crlf);
                    Write(stream, contentType, Encoding.UTF8.GetBytes(types[i]), crlf);
                    Write(stream, disposition, HeaderName(fieldNames[i]), quote);
                    if (fileNames[i] != null)
                        Write(stream, fileNameStart, HeaderName(fileNames[i]), quote);
                    Write(stream, crlf, crlf, formData[i]);
                }
                Write(stream, crlf, dashes, boundary, dashes, crlf);
                return stream.ToArray();
            }
        }

        byte[] UrlEncodedData()
        {
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < formData.Count; i++)
                {
                    if (i > 0)
                        stream.WriteByte((byte)'&');
                    Write(stream, WWWTranscoder.URLEncode(Encoding.UTF8.GetBytes(fieldNames[i])));
                    stream.WriteByte((byte)'=');
                    Write(stream, WWWTranscoder.URLEncode(formData[i]));
                }
                return stream.ToArray();
            }
        }

        // A name that is not plain printable ASCII, or that could be read as an encoded word, and
        // every quote or line break with it, goes as an RFC 2047 encoded word, so no name can end its
        // quoted string or its header line.
        static byte[] HeaderName(string name)
        {
            byte[] bytes = Encoding.UTF8.GetBytes(name);
            if (WWWTranscoder.SevenBitClean(bytes) && name.IndexOf("=?", StringComparison.Ordinal) < 0 &&
                name.IndexOf('"') < 0 && name.IndexOf('\\') < 0)
                return bytes;
            return Encoding.ASCII.GetBytes("=?" + Encoding.UTF8.HeaderName + "?Q?" + WWWTranscoder.QPEncode(name) +
                                           "?=");
        }

        static void Write(Stream stream, params byte[][] pieces)
        {
            foreach (byte[] piece in pieces)
                stream.Write(piece, 0, piece.Length);
        }
    }
}
