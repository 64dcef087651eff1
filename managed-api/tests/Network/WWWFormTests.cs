using System.Text;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    [TestFixture]
    public class WWWFormTests
    {
        static string Body(WWWForm form) { return Encoding.UTF8.GetString(form.data); }

        static string Boundary(WWWForm form)
        {
            string type = (string)form.headers["Content-Type"];
            return type.Substring(type.IndexOf('"') + 1, 40);
        }

        [Test]
        public void TextFieldsPostUrlEncoded()
        {
            WWWForm form = new WWWForm();
            form.AddField("a", "1");
            form.AddField("b c", "x&y=z");
            form.AddField("n", 42);
            Assert.AreEqual("a=1&b+c=x%26y%3dz&n=42", Body(form));
            Assert.AreEqual("application/x-www-form-urlencoded", form.headers["Content-Type"]);
            Assert.AreEqual(1, form.headers.Count);
        }

        [Test]
        public void OneFileMakesTheWholeFormMultipart()
        {
            WWWForm form = new WWWForm();
            form.AddField("name", "value");
            form.AddBinaryData("file", new byte[] { 1, 2, 3 });
            string boundary = Boundary(form);
            StringAssert.IsMatch("^[0-9A-Za-z]{40}$", boundary);
            string expected =
                "\r\n--" + boundary + "\r\n" + "Content-Type: text/plain; charset=\"utf-8\"\r\n" +
                "Content-Disposition: form-data; name=\"name\"\r\n\r\nvalue" + "\r\n--" + boundary + "\r\n" +
                "Content-Type: application/octet-stream\r\n" +
                "Content-Disposition: form-data; name=\"file\"; filename=\"file.dat\"\r\n\r\n\u0001\u0002\u0003" +
                "\r\n--" + boundary + "--\r\n";
            Assert.AreEqual(expected, Body(form));
        }

        [TestCase(9, "image.png", "image/png")]
        [TestCase(8, "image.dat", "application/octet-stream")] // the signature alone is not a PNG
        public void PngsAreRecognisedBySignatureAndLength(int length, string fileName, string type)
        {
            byte[] contents = new byte[length];
            new byte[] { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A }.CopyTo(contents, 0);
            WWWForm form = new WWWForm();
            form.AddBinaryData("image", contents);
            StringAssert.Contains("filename=\"" + fileName + "\"", Body(form));
            StringAssert.Contains("Content-Type: " + type + "\r\n", Body(form));
        }

        [TestCase("plain", "name=\"plain\"")]
        [TestCase("caf\u00e9", "name=\"=?utf-8?Q?caf=C3=A9?=\"")]
        [TestCase("a\"; x=\"y", "name=\"=?utf-8?Q?a=22=3B_x=3D=22y?=\"")]
        [TestCase("line\r\nX-Evil: 1", "name=\"=?utf-8?Q?line=0D=0AX-Evil=3A_1?=\"")]
        [TestCase("=?looks?=", "name=\"=?utf-8?Q?=3D=3Flooks=3F=3D?=\"")]
        public void NamesThatCouldBreakTheirQuotesGoAsEncodedWords(string name, string written)
        {
            WWWForm form = new WWWForm();
            form.AddBinaryData(name, new byte[] { 0 }, "f");
            StringAssert.Contains(written, Body(form));
        }

        [Test]
        public void HeadersAndDataDoNotChangeTheForm()
        {
            WWWForm form = new WWWForm();
            form.AddBinaryData("f", new byte[] { 7 }, "f.bin", "x/y");
            CollectionAssert.AreEqual(form.data, form.data);
            Assert.AreEqual(form.headers["Content-Type"], form.headers["Content-Type"]);
            WWWForm other = new WWWForm();
            other.AddBinaryData("f", new byte[] { 7 });
            Assert.AreNotEqual(Boundary(form), Boundary(other), "each form has its own boundary");
        }
    }
}
