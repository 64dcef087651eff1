using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Graphics
{
    // Pictures downloaded from the local test server, which serves files written here, with the
    // player's frames driving the downloads.
    [TestFixture]
    public class ImageDownloadTests
    {
        LocalHttpServer m_Server;
        byte[] m_Png;

        [TestFixtureSetUp]
        public void ServeThePictures()
        {
            string folder = TestPictures.Folder("served");
            m_Png = TestPictures.MagickPng(10, 7, TestPictures.Texel);
            File.WriteAllBytes(Path.Combine(folder, "picture.png"), m_Png);
            File.WriteAllBytes(Path.Combine(folder, "picture.jpg"), TestPictures.Jpeg(16, 24, TestPictures.Block));
            File.WriteAllBytes(Path.Combine(folder, "cut.png"), m_Png.Take(m_Png.Length - 20));
            File.WriteAllText(Path.Combine(folder, "page.html"), "<html>no picture</html>");
            m_Server = new LocalHttpServer(folder);
        }

        [TestFixtureTearDown]
        public void StopServing() { m_Server.Dispose(); }

        WWW Download(string path)
        {
            WWW www = new WWW(m_Server.Url(path));
            DateTime end = DateTime.Now.AddSeconds(20);
            while (!www.isDone && DateTime.Now < end)
            {
                PlayerProbe.RunFrames(1, 0.02f);
                System.Threading.Thread.Sleep(2);
            }
            Assert.IsTrue(www.isDone, path + " ends");
            return www;
        }

        [Test]
        public void DownloadedPicturesBecomeTextures()
        {
            var cases = new[] {
                new { path = "/files/picture.png", width = 10, height = 7,
                      texel = (Func<int, int, Color32>)TestPictures.Texel, tolerance = 0 },
                new { path = "/files/picture.jpg", width = 16, height = 24,
                      texel = (Func<int, int, Color32>)TestPictures.Block, tolerance = 3 },
            };
            foreach (var c in cases)
                using (WWW www = Download(c.path))
                {
                    Assert.IsNull(www.error, c.path);
                    Texture2D texture = www.texture;
                    TestPictures.AssertPixels(texture, c.width, c.height, c.texel, c.tolerance, c.path);
                    Assert.AreNotSame(texture, www.texture, "each read makes a new texture");

                    Texture2D unreadable = www.textureNonReadable;
                    Assert.AreEqual(c.width, unreadable.width, c.path);
                    Assert.Throws<ZiruzException>(() => unreadable.GetPixel(0, 0), c.path);

                    var existing = new Texture2D(2, 2, TextureFormat.Alpha8, false);
                    int id = existing.GetInstanceID();
                    www.LoadImageIntoTexture(existing);
                    Assert.AreEqual(id, existing.GetInstanceID(), c.path);
                    TestPictures.AssertPixels(existing, c.width, c.height, c.texel, c.tolerance, c.path + " into");
                    Object.DestroyImmediate(texture);
                    Object.DestroyImmediate(unreadable);
                    Object.DestroyImmediate(existing);
                }
        }

        [Test]
        public void WhatIsNoPictureGivesTheQuestionMark()
        {
            foreach (string path in new[] { "/files/cut.png", "/files/page.html", "/status/404", "/broken/4000" })
                using (WWW www = Download(path))
                {
                    TestPictures.AssertQuestionMark(www.texture, path);
                    var existing = new Texture2D(3, 3);
                    www.LoadImageIntoTexture(existing);
                    TestPictures.AssertQuestionMark(existing, path + " into");
                    Object.DestroyImmediate(existing);
                }
        }

        [Test]
        public void BeforeTheEndTheTextureIsTheQuestionMarkAndLoadingChangesNothing()
        {
            using (WWW www = new WWW(m_Server.Url("/slow/100")))
            {
                TestPictures.AssertQuestionMark(www.texture, "unfinished");
                var existing = new Texture2D(3, 5);
                www.LoadImageIntoTexture(existing);
                Assert.AreEqual(3, existing.width);
                Assert.AreEqual(5, existing.height);
                Object.DestroyImmediate(existing);
            }
        }

        [Test]
        public void LoadingIntoNoTextureOrAfterDisposalRaises()
        {
            WWW www = Download("/files/picture.png");
            Assert.Throws<NullReferenceException>(() => www.LoadImageIntoTexture(null));
            var destroyed = new Texture2D(1, 1);
            Object.DestroyImmediate(destroyed);
            Assert.Throws<NullReferenceException>(() => www.LoadImageIntoTexture(destroyed));
            www.Dispose();
            var raised = Assert.Throws<NullReferenceException>(() =>
                                                               { Texture2D unused = www.texture; });
            Assert.AreEqual("WWW class has already been disposed.", raised.Message);
        }
    }
}
