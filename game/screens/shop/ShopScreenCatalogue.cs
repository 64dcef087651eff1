using System.Collections;
using qirn.Shop;
using VarurIzorov;

// The catalogue's two sources: the product table the session keeps and the server's list, which
// also brings the second and third currencies.
public partial class ShopScreen
{
    const string TimeoutRoutine = "ProductListTimeout";
    const float ProductListSeconds = 10.0f;

    public void RequestProducts()
    {
        ServerSession session = ServerSession.Instance;
        if (session == null)
        {
            GameLog.Log("Shop: no session for the product list");
            return;
        }
        session.RequestProductListWhenConnected(OnProductList);
        StartCoroutine(TimeoutRoutine);
    }

    IEnumerator ProductListTimeout()
    {
        yield return new WaitForSeconds(ProductListSeconds);
        UIPrefabFactory.Instance.CreatePanel(false);
        if (productListAnswer == null && shopMode && !unavailableNoticeShown)
            ShowShopUnavailableNotice();
        productListTimedOut = true;
        ServerSession session = ServerSession.Instance;
        if (session != null)
            session.Disconnect();
    }

    public void OnProductList(ProductListAns answer)
    {
        if (answer == null)
        {
            GameLog.Log("Shop: no product list from the server");
            return;
        }
        // A late answer may find the screen destroyed or put away.
        if (this == null || !gameObject.active)
            return;
        StopCoroutine(TimeoutRoutine);
        UIPrefabFactory.Instance.CreatePanel(false);
        productListAnswer = answer;
        catalogue.AddProducts(answer.Products, false);
        if (shopMode)
            RebuildOpenTab();
        GameState.SetSecondCurrency(answer.SecondCurrency);
        GameState.SetThirdCurrency(answer.ThirdCurrency);
        RefreshCurrencyLabels();
    }
}
