using qirn.Shop;
using VarurIzorov;

// A bare panel that holds one product; what it shows is wired in its prefab.
public class ProductPanel : MonoBehaviour
{
    public ProductInfo product;

    public void Show(ProductInfo shown)
    {
        product = shown;
        gameObject.SetActiveRecursively(true);
    }

    public void Hide() { gameObject.SetActiveRecursively(false); }
}
